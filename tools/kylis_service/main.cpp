// kylis-service: a reference report service for the laboratory client, for
// use and tests. It answers the client's SOAP 1.2 operations from an SQLite
// store and prints server print jobs with the report engine.

#include "tools/kylis_service/engine_printer.h"
#include "tools/kylis_service/launch_link.h"
#include "tools/kylis_service/service_http.h"
#include "tools/kylis_service/service_store.h"
#include "tools/kyreport/option_parser.h"

#include "platform/qt_warnings.h"
#include "report/data/json_to_record_sets.h"
#include "report/engine/qt/project_fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHostAddress>
#include <QHttpServer>
#include <QLoggingCategory>
#include <QSocketNotifier>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <memory>

using namespace ky;
using namespace ky::lis;
using cli::OptionParser;

namespace {

// Argument errors end with 2 and failures while doing the work end with 1, so a script can tell a
// wrong call from a failed one.
constexpr int kExitOk = 0, kExitFailed = 1, kExitUsage = 2;
constexpr quint16 kDefaultPort = 8090;

// Printed as is for --help, -h and help; each command also carries its own one-line usage text for
// its errors.
const char* const kHelp =
    "usage: kylis-service [COMMAND] [ARGS] [--db FILE]\n"
    "\n"
    "A reference report service for kylisclient: SOAP 1.2 at\n"
    "http://ADDRESS:PORT/kylisclient/report.asmx, data in an SQLite file\n"
    "(default: kylis-service/kylis-service.sqlite in the user's data folder).\n"
    "\n"
    "Commands:\n"
    "  serve [--listen ADDRESS:PORT]\n"
    "      answer requests (the default command); ADDRESS:PORT defaults to\n"
    "      127.0.0.1:8090, port 0 picks a free one; prints the service's URL\n"
    "  add-session\n"
    "      print a new session ID\n"
    "  import-data KIND RECORD FILE.json\n"
    "      store the report data of a record (KIND: test, order, rwd, bdsy, qrcodepool)\n"
    "  import-template FILE [--id ID] [--name NAME] [--parent ID]\n"
    "      store a template (.rpx) or a Word document (stored as base64); prints its ID\n"
    "  link COMMAND KIND RECORD [TEMPLATE] [--listen ADDRESS:PORT] [--session ID] [--parent ID]\n"
    "      print a launch link for kylisclient (COMMAND: Print, DesignRPD, WordDoc,\n"
    "      EditWord, DesignWord); a new session unless --session names one\n"
    "  --help\n"
    "      show this help\n";

// Flushes at once: serve prints its URL and then blocks in the event loop, and on a piped stdout
// the line would otherwise sit in the buffer, unseen by a waiting script.
void out(const QString& text) {
    std::fputs((text + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}
// Diagnostics go to stderr with the program's name in front, so stdout carries only results: IDs,
// URLs and links.
void say(const QString& text) {
    std::fputs((QStringLiteral("kylis-service: ") + text + u'\n').toUtf8().constData(), stderr);
}
int failed(const QString& text, int code = kExitFailed) {
    say(text);
    return code;
}

// The address to bind and its URL spelling, both taken from one --listen value; port 0 is kept and
// means any free port.
struct Listen {
    QHostAddress address;
    QString host;  // as written in URLs
    quint16 port = 0;
};

// "ADDRESS:PORT", an IPv6 address in brackets.
std::optional<Listen> parseListen(const QString& text) {
    // The last colon splits host from port, so IPv6 colons survive: '[::1]:8090' splits at index 5
    // into '[::1]' and '8090'. No colon (-1), or a colon at 0 as in ':8090', is refused.
    const qsizetype colon = text.lastIndexOf(u':');
    if (colon <= 0) return std::nullopt;
    QString host = text.left(colon);
    bool ok = false;
    const uint port = text.mid(colon + 1).toUInt(&ok);
    if (!ok || port > 65535) return std::nullopt;
    // setAddress takes numeric addresses only, so a host name such as 'localhost' is refused.
    const QString bare = host.startsWith(u'[') && host.endsWith(u']') ? host.mid(1, host.size() - 2) : host;
    QHostAddress address;
    if (!address.setAddress(bare)) return std::nullopt;
    // Brackets IPv6 for URLs, so an unbracketed '::1:8090' also yields host '[::1]' and port 8090.
    if (address.protocol() == QAbstractSocket::IPv6Protocol) host = u'[' + bare + u']';
    return Listen{address, host, static_cast<quint16>(port)};
}

std::optional<Listen> listenOption(const OptionParser& options) {
    return parseListen(options.value("--listen", QStringLiteral("127.0.0.1:%1").arg(kDefaultPort)));
}

Status openStore(ServiceStore& store, const OptionParser& options) {
    return store.open(options.value("--db", defaultDatabasePath()));
}

// SIGINT and SIGTERM end the event loop, so the database is closed as usual.
int signalPipe[2] = {-1, -1};
// Runs in signal context, where Qt must not be called; writing one byte to the socket pair is
// async-signal-safe and wakes the notifier inside the event loop.
void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}
// If socketpair fails no handler is installed, so SIGINT and SIGTERM keep their default action and
// end the process at once.
void quitOnSignals(QCoreApplication& app) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return;
    // Owned by the application; its activation quits the loop, so serve returns from exec and its
    // locals are destroyed normally.
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] { QCoreApplication::quit(); });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// Store, printer, service and server all live in this frame, and the routes hold a reference to
// the service, so all of them stay valid until exec returns; the arguments are checked before the
// store is opened.
int serve(const QStringList& args) {
    const OptionParser options(args, {"--listen", "--db"});
    if (!options.ok() || !options.positional().isEmpty())
        return failed(options.ok() ? u"serve takes no arguments"_qs : options.error(), kExitUsage);
    const auto listen = listenOption(options);
    if (!listen)
        return failed(QStringLiteral("--listen wants ADDRESS:PORT, not '%1'").arg(options.value("--listen")),
                      kExitUsage);
    ServiceStore store;
    if (Status opened = openStore(store, options); !opened) return failed(opened.error());
    EnginePrinter printer;
    ReportService service(store, printer, serviceNamespace());
    QHttpServer server;
    addServiceRoutes(server, service, stderr);
    // The server's own complaint is said below in our words.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.httpserver=false"));
    // Returns the bound port, which differs from the requested one when 0 was asked for, and 0 on
    // failure; the URL below uses the returned port.
    const quint16 port = server.listen(listen->address, listen->port);
    if (port == 0)
        return failed(QStringLiteral("cannot listen on %1:%2 (in use, or not an address of this machine)")
                          .arg(listen->host)
                          .arg(listen->port));
    out(QStringLiteral("listening on http://%1:%2%3")
            .arg(listen->host)
            .arg(port)
            .arg(QString::fromLatin1(kServicePath)));
    quitOnSignals(*QCoreApplication::instance());
    return QCoreApplication::exec();
}

int addSession(const QStringList& args) {
    const OptionParser options(args, {"--db"});
    if (!options.ok() || !options.positional().isEmpty())
        return failed(u"usage: kylis-service add-session [--db FILE]"_qs, kExitUsage);
    ServiceStore store;
    if (Status opened = openStore(store, options); !opened) return failed(opened.error());
    const auto id = store.addSession();
    if (!id) return failed(id.error());
    out(id.value());
    return kExitOk;
}

Result<QByteArray> readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    return file.readAll();
}

// Text the client can take: UTF-8 (a byte-order mark dropped) without
// characters an XML answer cannot carry.
Result<QString> answerableText(const QString& path, const QByteArray& bytes) {
    const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    const QString text = QString::fromUtf8(body);
    // fromUtf8 replaces invalid sequences with U+FFFD, so a re-encoding that differs from the
    // input reveals bytes that are not UTF-8; for example, a lone 0xFF comes back as EF BF BD.
    if (text.toUtf8() != body) return fail(QStringLiteral("%1 is not UTF-8 text").arg(path));
    if (!carriesInXml(text))
        return fail(QStringLiteral("%1 holds control characters an XML answer cannot carry").arg(path));
    return text;
}

// All checks on the arguments and the file run before the store is opened, so a bad kind, an empty
// record or unparsable JSON leaves the database untouched. The kind is matched case-insensitively
// but passed on as typed.
int importData(const QStringList& args) {
    const OptionParser options(args, {"--db"});
    const QString usage = QStringLiteral("usage: kylis-service import-data KIND RECORD FILE.json [--db FILE]");
    if (!options.ok() || options.positional().size() != 3)
        return failed(options.ok() ? usage : options.error() + u'\n' + usage, kExitUsage);
    const QString kind = options.positional()[0], record = options.positional()[1].trimmed(),
                  path = options.positional()[2];
    if (!dataKinds().contains(kind.toLower()))
        return failed(QStringLiteral("unknown data kind '%1' (%2)").arg(kind, dataKinds().join(u", "_qs)), kExitUsage);
    if (record.isEmpty()) return failed(QStringLiteral("the record ID is empty"), kExitUsage);
    const auto bytes = readFile(path);
    if (!bytes) return failed(bytes.error());
    const auto json = answerableText(path, bytes.value());
    if (!json) return failed(json.error());
    // What the report object would refuse is refused here, where it can be mended.
    JsonToRPD_Rst converter;
    // An empty message means the JSON converted; the converted record sets are discarded, and only
    // the verdict is used.
    if (const QString message = converter.ParseStringToRPDRs(json.value()); !message.isEmpty())
        return failed(QStringLiteral("%1 is not report data: %2").arg(path, message));
    ServiceStore store;
    if (Status opened = openStore(store, options); !opened) return failed(opened.error());
    if (Status stored = store.putReportData(kind, record, json.value()); !stored) return failed(stored.error());
    return kExitOk;
}

// --id and --parent pass through as empty strings when absent; --name defaults to the file name
// without its last suffix, so 'lab.v2.rpx' gives 'lab.v2'.
int importTemplate(const QStringList& args) {
    const OptionParser options(args, {"--db", "--id", "--name", "--parent"});
    const QString usage =
        QStringLiteral("usage: kylis-service import-template FILE [--id ID] [--name NAME] [--parent ID] [--db FILE]");
    if (!options.ok() || options.positional().size() != 1)
        return failed(options.ok() ? usage : options.error() + u'\n' + usage, kExitUsage);
    const QString path = options.positional().front();
    const auto bytes = readFile(path);
    if (!bytes) return failed(bytes.error());
    // A template is XML text; anything else (a Word document) travels as base64.
    const bool xml = bytes->trimmed().startsWith('<') || bytes->startsWith("\xEF\xBB\xBF<");
    QString format;
    if (xml) {
        const auto text = answerableText(path, bytes.value());
        if (!text) return failed(text.error());
        format = text.value();
    } else {
        format = QString::fromLatin1(bytes->toBase64());
    }
    ServiceStore store;
    if (Status opened = openStore(store, options); !opened) return failed(opened.error());
    const auto id =
        store.saveTemplate(options.value("--id").trimmed(), options.value("--name", QFileInfo(path).completeBaseName()),
                           options.value("--parent").trimmed(), format);
    if (!id) return failed(id.error());
    out(id.value());
    return kExitOk;
}

// launchLink runs twice. The first call, on the raw arguments, refuses a bad command or kind
// before the store is opened; the second, on the fields completed from the store, produces the
// text.
int link(const QStringList& args) {
    const OptionParser options(args, {"--db", "--listen", "--session", "--parent"});
    const QString usage = QStringLiteral(
        "usage: kylis-service link COMMAND KIND RECORD [TEMPLATE] [--listen ADDRESS:PORT] [--session ID] [--parent ID] "
        "[--db FILE]");
    const auto& positional = options.positional();
    if (!options.ok() || positional.size() < 3 || positional.size() > 4)
        return failed(options.ok() ? usage : options.error() + u'\n' + usage, kExitUsage);
    const auto listen = listenOption(options);
    // The client needs a concrete port to reach, so port 0, which serve accepts, is refused here.
    if (!listen || listen->port == 0)
        return failed(
            QStringLiteral("--listen wants the service's ADDRESS:PORT, not '%1'").arg(options.value("--listen")),
            kExitUsage);
    LinkFields fields{QStringLiteral("http://%1:%2/").arg(listen->host).arg(listen->port),
                      options.value("--session").trimmed(),
                      positional[0],
                      positional[1],
                      positional[2].trimmed(),
                      positional.value(3).trimmed(),
                      options.value("--parent").trimmed()};
    if (auto checked = launchLink(fields); !checked) return failed(checked.error(), kExitUsage);

    ServiceStore store;
    if (Status opened = openStore(store, options); !opened) return failed(opened.error());
    // Without --session a new session is created for the link. A named session must already exist,
    // and a store error during that check is reported as itself, not as an unknown session.
    if (fields.session.isEmpty()) {
        const auto id = store.addSession();
        if (!id) return failed(id.error());
        fields.session = id.value();
    } else if (const auto known = store.hasSession(fields.session); !known || !known.value()) {
        return failed(known ? QStringLiteral("no session %1; add one with add-session").arg(fields.session)
                            : known.error());
    }
    // Warnings only: the data and templates may be stored after the link is made.
    if (const auto data = store.reportData(fields.kind, fields.record); data && !data.value())
        say(QStringLiteral("warning: no %1 data for record %2 yet (import-data)")
                .arg(fields.kind.toLower(), fields.record));
    // A command naming a stored report gets the record's newest document as its template when none
    // was given, and keeps the field empty if there is none; otherwise a given template lends its
    // parent unless --parent was set.
    if (namesStoredReport(fields.command) && fields.templateId.isEmpty()) {
        if (const auto latest = store.latestDocument(fields.kind, fields.record); latest && latest.value())
            fields.templateId = *latest.value();
    } else if (!fields.templateId.isEmpty()) {
        const auto stored = store.findTemplate(fields.templateId);
        if (stored && stored.value() && fields.parent.isEmpty()) fields.parent = stored.value()->parentId;
        if (stored && !stored.value() && !namesStoredReport(fields.command))
            say(QStringLiteral("warning: no template %1 yet (import-template, or SaveRPX)").arg(fields.templateId));
    }
    const auto text = launchLink(fields);
    if (!text) return failed(text.error(), kExitUsage);
    out(text.value());
    return kExitOk;
}

// Without a session (a script, a service) Qt warns about its runtime folder: give it a private one.
void ensureRuntimeFolder() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return;
    // Used only when XDG_RUNTIME_DIR is unset; the uid keeps users apart, mode 0700 keeps the
    // folder private, and a folder left by an earlier run is reused.
    const QByteArray folder = QDir::tempPath().toLocal8Bit() + "/kylis-service-runtime-" + QByteArray::number(getuid());
    if (::mkdir(folder.constData(), 0700) == 0 || errno == EEXIST) qputenv("XDG_RUNTIME_DIR", folder);
}

}  // namespace

int main(int argc, char** argv) {
    // The command is read from argv before any application exists, since it picks the class to
    // build; an option in first place, such as '--db x.sqlite', means serve.
    QString command = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("serve");
    if (command.startsWith(u"--"_qs) && command != u"--help"_qs)
        command = QStringLiteral("serve");  // serve's options alone
    ky::hideQtWarningsUnlessDebugging();
    std::unique_ptr<QCoreApplication> app;
    if (command == u"serve"_qs) {
        // Printing measures fonts and opens printers: a GUI application, with
        // no window ever, so it needs no display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        ensureRuntimeFolder();
        ky::useProjectFonts();
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("kylis-service"));
    QStringList args = QCoreApplication::arguments().mid(1);
    // Drops the command word so each command sees only its own arguments; for an implicit serve
    // nothing is dropped.
    if (!args.isEmpty() && !args.front().startsWith(u"--"_qs)) args.removeFirst();

    if (command == u"--help"_qs || command == u"-h"_qs || command == u"help"_qs) {
        std::fputs(kHelp, stdout);
        return kExitOk;
    }
    if (command == u"serve"_qs) return serve(args);
    if (command == u"add-session"_qs) return addSession(args);
    if (command == u"import-data"_qs) return importData(args);
    if (command == u"import-template"_qs) return importTemplate(args);
    if (command == u"link"_qs) return link(args);
    return failed(QStringLiteral("unknown command '%1'; see kylis-service --help").arg(command), kExitUsage);
}
