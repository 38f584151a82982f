// A stand-in for an input-method framework on a private bus, for the input-method tests:
//   ime_standin fcitx|ibus CURRENT INSTALLED,...
// "fcitx" answers as fcitx5's controller on the session bus; "ibus" as IBus on the bus named
// by IBUS_ADDRESS. Every call that changes the method is written to standard output, and
// "ready" once the service is on the bus.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <cstdio>

namespace {

// What fcitx5 lists for each method: unique name, name, native name, icon, label, language,
// configurable.
struct FcitxMethod {
    // Marshalled in this order as one D-Bus structure of six strings and a boolean, and the reader
    // below must take the fields back in the same order.
    QString uniqueName, name, nativeName, icon, label, language;
    bool configurable = false;
};
QDBusArgument& operator<<(QDBusArgument& a, const FcitxMethod& m) {
    a.beginStructure();
    a << m.uniqueName << m.name << m.nativeName << m.icon << m.label << m.language
      << m.configurable;
    a.endStructure();
    return a;
}
const QDBusArgument& operator>>(const QDBusArgument& a, FcitxMethod& m) {
    a.beginStructure();
    a >> m.uniqueName >> m.name >> m.nativeName >> m.icon >> m.label >> m.language >>
        m.configurable;
    a.endStructure();
    return a;
}

// The head of IBus's engine description: its type name, attachments, then name and more.
struct IBusEngine {
    // Starts as IBusEngineDesc so every engine sent names its type first. The handlers set only
    // name, so the other strings go out empty.
    QString type = "IBusEngineDesc";
    QVariantMap attachments;
    QString name, longName, description, language;
};
QDBusArgument& operator<<(QDBusArgument& a, const IBusEngine& e) {
    a.beginStructure();
    a << e.type << e.attachments << e.name << e.longName << e.description << e.language;
    a.endStructure();
    return a;
}
const QDBusArgument& operator>>(const QDBusArgument& a, IBusEngine& e) {
    a.beginStructure();
    a >> e.type >> e.attachments >> e.name >> e.longName >> e.description >> e.language;
    a.endStructure();
    return a;
}

}  // namespace

Q_DECLARE_METATYPE(FcitxMethod)
Q_DECLARE_METATYPE(IBusEngine)

namespace {

// Flushes after each line because standard output is a pipe when the tests start this program, and
// they read each line as soon as it is written.
void Say(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// Answers every call on the path it is registered at from one handler, choosing by member name and
// by the framework picked at start. The interface of a call is not checked.
class StandIn : public QDBusVirtualObject {
  public:
    StandIn(bool ibus, QString current, QStringList installed)
        : ibus_(ibus), current_(std::move(current)), installed_(std::move(installed)) {}

    // Gives no introspection data, so callers must already know the methods.
    QString introspect(const QString&) const override { return {}; }

    // Every message gets one reply: a value, an empty return for the setters, or an UnknownMethod
    // error for any other member, including one that belongs to the other framework. Returning
    // true marks the message handled.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QString member = message.member();
        QDBusMessage reply = message.createReply();
        if (!ibus_ && member == "CurrentInputMethod") {
            reply << current_;
        } else if (!ibus_ && member == "AvailableInputMethods") {
            QList<FcitxMethod> methods;
            for (const QString& name : installed_)
                methods.append({name, name, name, "", "", "zh_TW", false});
            reply << QVariant::fromValue(methods);
        } else if (!ibus_ && member == "SetCurrentIM") {
            // With no argument, value(0) is an empty variant, so the current method becomes an
            // empty string.
            current_ = message.arguments().value(0).toString();
            Say("SetCurrentIM " + current_);
        } else if (ibus_ && member == "Get") {
            IBusEngine engine;
            engine.name = current_;
            // Any Get, whatever property it asks for, returns the current engine, with the struct
            // wrapped in a variant as a property value.
            reply << QVariant::fromValue(QDBusVariant(QVariant::fromValue(engine)));
        } else if (ibus_ && member == "GetEnginesByNames") {
            QVariantList found;  // sent as an array of variants
            // Names that are not installed are dropped and the rest keep the order asked. Asking
            // for chewing,pinyin with keyboard-us,chewing installed returns chewing alone.
            for (const QString& name : message.arguments().value(0).toStringList())
                if (installed_.contains(name)) {
                    IBusEngine engine;
                    engine.name = name;
                    found.append(QVariant::fromValue(engine));
                }
            reply << QVariant(found);
        } else if (ibus_ && member == "SetGlobalEngine") {
            current_ = message.arguments().value(0).toString();
            Say("SetGlobalEngine " + current_);
        } else {
            reply = message.createErrorReply(QDBusError::UnknownMethod, member);
        }
        connection.send(reply);
        return true;
    }

  private:
    bool ibus_;
    // Starts from the command line and is replaced by each setter call, while installed_ never
    // changes.
    QString current_;
    QStringList installed_;
};

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    // Exits with 2 unless exactly the framework, the current method and the installed list are
    // given.
    if (argc != 4) {
        std::fprintf(stderr, "usage: ime_standin fcitx|ibus CURRENT INSTALLED,...\n");
        return 2;
    }
    // The types must be registered with D-Bus before the handler puts them into a reply.
    qDBusRegisterMetaType<FcitxMethod>();
    qDBusRegisterMetaType<QList<FcitxMethod>>();
    qDBusRegisterMetaType<IBusEngine>();
    const bool ibus = QString(argv[1]) == "ibus";
    QDBusConnection bus =
        ibus ? QDBusConnection::connectToBus(qEnvironmentVariable("IBUS_ADDRESS"), "ibus")
             : QDBusConnection::sessionBus();
    StandIn standIn(ibus, argv[2], QString(argv[3]).split(','));
    const QString service = ibus ? "org.freedesktop.IBus" : "org.fcitx.Fcitx5";
    const QString path = ibus ? "/org/freedesktop/IBus" : "/controller";
    // The object is registered before the name is taken, so calls to the path reach the handler as
    // soon as the name is owned. Failing either step exits with 1.
    if (!bus.registerVirtualObject(path, &standIn) || !bus.registerService(service)) {
        std::fprintf(stderr, "ime_standin: cannot register %s\n", qPrintable(service));
        return 1;
    }
    // The tests wait for this line before they move the focus.
    Say("ready");
    return QCoreApplication::exec();
}
