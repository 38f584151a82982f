/*
 * Switches the desktop input method over D-Bus for TInputMethodSwitch. Enter first undoes any
 * earlier switch, then tries fcitx5 on the session bus and, if that fails, IBus on its own bus.
 * The first framework that makes the engine current records which framework it was and which
 * engine to put back. Leave takes both recorded values, clearing them, and asks that same
 * framework to restore the old engine. Each failure is reported as false rather than thrown, so an
 * absent framework or engine leaves the keyboard unchanged.
 */
#include "input_method.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QMap>
#include <utility>

namespace {

// This limit applies to each blocking call on its own, so an Enter that tries both frameworks can
// wait several times as long.
constexpr int kTimeoutMs = 300;

const QString kFcitxService = "org.fcitx.Fcitx5";
const QString kFcitxPath = "/controller";
const QString kFcitxInterface = "org.fcitx.Fcitx.Controller1";
const QString kIBusService = "org.freedesktop.IBus";
const QString kIBusPath = "/org/freedesktop/IBus";
// The name under which the IBus connection is registered with Qt, so that IBusBus can find it
// again and reuse it.
const QString kIBusConnection = "pixel-access-ibus";

QDBusMessage Call(const QDBusConnection& bus, const QString& service, const QString& path,
                  const QString& interface, const QString& method,
                  const QVariantList& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    // A call that times out or fails comes back as an error message instead of a reply, which
    // Answered tells apart.
    return bus.call(message, QDBus::Block, kTimeoutMs);
}

bool Answered(const QDBusMessage& reply) {
    return reply.type() == QDBusMessage::ReplyMessage;
}

// The fields of a D-Bus structure, whatever their types.
QVariantList Fields(const QDBusArgument& structure) {
    QVariantList fields;
    structure.beginStructure();
    while (!structure.atEnd())
        fields << structure.asVariant();
    structure.endStructure();
    return fields;
}

// The elements of a D-Bus array, whatever their type.
QVariantList Elements(const QDBusArgument& array) {
    QVariantList elements;
    array.beginArray();
    while (!array.atEnd())
        elements << array.asVariant();
    array.endArray();
    return elements;
}

QDBusArgument AsArgument(const QVariant& value) {
    // A value wrapped in a D-Bus variant, as a property Get returns it, is unwrapped recursively
    // until the structured argument underneath is reached.
    if (value.canConvert<QDBusVariant>())
        return AsArgument(value.value<QDBusVariant>().variant());
    return value.value<QDBusArgument>();
}

QDBusConnection SessionBus() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // A disconnected bus, or one lacking the bus daemon interface that FcitxSwitch queries,
    // becomes a connection with an empty name, which the callers' isConnected checks turn away.
    if (!bus.isConnected() || !bus.interface())
        return QDBusConnection(QString());
    return bus;
}

// IBus listens on a bus of its own: its address is in IBUS_ADDRESS, or in the file IBus
// writes for this machine and display.
QDBusConnection IBusBus() {
    QDBusConnection existing(kIBusConnection);
    // A connection opened by an earlier call is reused instead of being opened again.
    if (existing.isConnected())
        return existing;
    QString address = qEnvironmentVariable("IBUS_ADDRESS");
    if (address.isEmpty()) {
        QFile machineFile("/etc/machine-id");
        if (!machineFile.open(QIODevice::ReadOnly))
            return QDBusConnection(QString());
        const QString machine = QString::fromLatin1(machineFile.readAll()).trimmed();
        QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
        if (display.isEmpty()) {
            // From an X display such as ":1.0", the number between the colon and the dot is taken,
            // giving "1".
            display = qEnvironmentVariable("DISPLAY").section(':', 1).section('.', 0, 0);
            if (display.isEmpty())
                return QDBusConnection(QString());
        }
        const QString config =
            qEnvironmentVariable("XDG_CONFIG_HOME", QDir::homePath() + "/.config");
        // For machine id M and display 1, this reads $XDG_CONFIG_HOME/ibus/bus/M-unix-1, or
        // ~/.config/ibus/bus/M-unix-1 when the variable is unset.
        QFile file(config + "/ibus/bus/" + machine + "-unix-" + display);
        if (!file.open(QIODevice::ReadOnly))
            return QDBusConnection(QString());
        for (const QByteArray& line : file.readAll().split('\n'))
            if (line.startsWith("IBUS_ADDRESS="))
                address = QString::fromUtf8(line.mid(13));
        if (address.isEmpty())
            return QDBusConnection(QString());
    }
    QDBusConnection bus = QDBusConnection::connectToBus(address, kIBusConnection);
    if (!bus.isConnected())
        QDBusConnection::disconnectFromBus(kIBusConnection);
    return bus;
}

// fcitx5: the current method's name, and the methods it has, each a structure whose first
// field is the name.
bool FcitxSwitch(const QDBusConnection& bus, const QString& engine, QString& previous) {
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(kFcitxService))
        return false;
    const QDBusMessage current =
        Call(bus, kFcitxService, kFcitxPath, kFcitxInterface, "CurrentInputMethod");
    if (!Answered(current) || current.arguments().isEmpty())
        return false;
    previous = current.arguments().first().toString();
    // There is nothing to switch here; Enter then records nothing to restore.
    if (previous == engine)
        return true;
    const QDBusMessage available =
        Call(bus, kFcitxService, kFcitxPath, kFcitxInterface, "AvailableInputMethods");
    if (!Answered(available) || available.arguments().isEmpty())
        return false;
    bool installed = false;
    for (const QVariant& method : Elements(AsArgument(available.arguments().first()))) {
        const QVariantList fields = Fields(AsArgument(method));
        // Each entry is a structure whose first field is the method's name. An entry with no
        // fields never matches.
        installed = installed || (!fields.isEmpty() && fields.first().toString() == engine);
    }
    if (!installed)
        return false;
    return Answered(
        Call(bus, kFcitxService, kFcitxPath, kFcitxInterface, "SetCurrentIM", {engine}));
}

// IBus: the global engine's description is a structure whose third field is its name.
QString IBusCurrent(const QDBusConnection& bus) {
    // GlobalEngine is read as an IBus property through the standard Properties interface, and the
    // reply is a variant holding the engine's description.
    const QDBusMessage reply = Call(bus, kIBusService, kIBusPath, "org.freedesktop.DBus.Properties",
                                    "Get", {kIBusService, QString("GlobalEngine")});
    if (!Answered(reply) || reply.arguments().isEmpty())
        return {};
    const QVariantList fields = Fields(AsArgument(reply.arguments().first()));
    return fields.size() > 2 ? fields[2].toString() : QString();
}

bool IBusSwitch(const QDBusConnection& bus, const QString& engine, QString& previous) {
    if (!bus.isConnected())
        return false;
    previous = IBusCurrent(bus);
    // An empty name means IBus did not answer or has no global engine. The switch is abandoned,
    // since there would be nothing to restore afterwards.
    if (previous.isEmpty())
        return false;
    if (previous == engine)
        return true;
    const QDBusMessage found = Call(bus, kIBusService, kIBusPath, kIBusService, "GetEnginesByNames",
                                    {QStringList{engine}});
    // GetEnginesByNames returns an empty array for an engine IBus does not know, and that counts
    // as not installed.
    if (!Answered(found) || found.arguments().isEmpty() ||
        Elements(AsArgument(found.arguments().first())).isEmpty())
        return false;
    return Answered(Call(bus, kIBusService, kIBusPath, kIBusService, "SetGlobalEngine", {engine}));
}

}  // namespace

QString TInputMethodSwitch::EngineFor(const QString& imeName) {
    // The Traditional Chinese phonetic (Zhuyin) methods of Windows, and their Linux engine.
    static const QMap<QString, QString> kEngines = {
        {QString::fromUtf8("中文 (繁體) - 新注音"), "chewing"},
        {QString::fromUtf8("中文 (繁體) - 注音"), "chewing"},
    };
    // Any other name, including an empty one, gives an empty string, which Enter treats as no
    // switch.
    return kEngines.value(imeName);
}

void TInputMethodSwitch::Enter(const QString& engine) {
    // Undoing the previous switch first keeps a single engine to restore, even when Enter is
    // called twice without a Leave in between.
    Leave();
    if (engine.isEmpty())
        return;
    QString previous;
    // fcitx5 is tried first; IBus is asked only when fcitx5 is absent or refuses.
    if (FcitxSwitch(SessionBus(), engine, previous)) {
        framework_ = TFramework::Fcitx5;
    } else if (IBusSwitch(IBusBus(), engine, previous)) {
        framework_ = TFramework::IBus;
    } else {
        // Neither framework switched, so framework_ and restore_ stay as Leave cleared them.
        return;
    }
    // Already current: nothing to put back.
    restore_ = previous == engine ? QString() : previous;
}

void TInputMethodSwitch::Leave() {
    // Both members are cleared before any call is made, so a second Leave, such as the
    // destructor's after focusOutEvent, does nothing.
    const TFramework framework = std::exchange(framework_, TFramework::None);
    const QString restore = std::exchange(restore_, QString());
    if (restore.isEmpty())
        return;
    if (framework == TFramework::Fcitx5)
        Call(SessionBus(), kFcitxService, kFcitxPath, kFcitxInterface, "SetCurrentIM", {restore});
    else if (framework == TFramework::IBus)
        Call(IBusBus(), kIBusService, kIBusPath, kIBusService, "SetGlobalEngine", {restore});
}
