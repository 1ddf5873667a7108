// kyreport: renders, inspects and registers reports from the command line.

#include "tools/kyreport/command.h"

#include "platform/qt_warnings.h"
#include "report/engine/qt/project_fonts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

using namespace ky::cli;

namespace {

std::vector<Command> allCommands() {
    std::vector<Command> commands = registrationCommands();
    for (auto& c : templateCommands()) commands.push_back(std::move(c));
    for (auto& c : dataCommands()) commands.push_back(std::move(c));
    for (auto& c : expressionCommands()) commands.push_back(std::move(c));
    for (auto& c : dumpCommands()) commands.push_back(std::move(c));
    for (auto& c : virtualPrinterCommands()) commands.push_back(std::move(c));
    for (auto& c : outputCommands()) commands.push_back(std::move(c));
    for (auto& c : windowCommands()) commands.push_back(std::move(c));
    for (auto& c : wordCommands()) commands.push_back(std::move(c));
    return commands;
}

void printHelp(const std::vector<Command>& commands, const Output& io) {
    QString text = QStringLiteral(
        "usage: kyreport COMMAND [ARGS]\n\n"
        "The registry store is the file named by KY_REGISTRY (default: a per-user file).\n\n"
        "Commands:\n");
    for (const auto& c : commands) text += QStringLiteral("  %1\n      %2\n").arg(c.usage, c.summary);
    text += QStringLiteral("  --help\n      show this help\n");
    io.print(text);
}

// The command named on the command line, before Qt reads it.
const Command* commandNamed(const std::vector<Command>& commands, int argc, char** argv) {
    if (argc < 2) return nullptr;
    const QString name = QString::fromLocal8Bit(argv[1]);
    for (const auto& c : commands)
        if (c.name == name) return &c;
    return nullptr;
}

// Without a session (a script, a service) Qt warns about its runtime folder: give it a private one.
void ensureRuntimeFolder() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return;
    const QByteArray folder = QDir::tempPath().toLocal8Bit() + "/kyreport-runtime-" + QByteArray::number(getuid());
    if (::mkdir(folder.constData(), 0700) == 0 || errno == EEXIST) qputenv("XDG_RUNTIME_DIR", folder);
}

std::unique_ptr<QCoreApplication> applicationFor(const Command* command, int& argc, char** argv) {
    if (!command || !command->gui) return std::make_unique<QCoreApplication>(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ensureRuntimeFolder();
    // Fonts are looked up from here on: the Chinese faces of templates map to Noto CJK.
    ky::useProjectFonts();
    return std::make_unique<QGuiApplication>(argc, argv);
}

// A window command: its arguments as the command line has them, and its
// application once it asks for one. Qt says in its own words when no display
// can be reached (and ends the program), so its warnings are hidden only
// after that.
int runWindowCommand(const Command& command, int& argc, char** argv, const Output& io) {
    QStringList args;
    for (int i = 2; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    std::unique_ptr<QApplication> app;
    const auto start = [&] {
        ensureRuntimeFolder();
        ky::useProjectFonts();
        app = std::make_unique<QApplication>(argc, argv);
        ky::hideQtWarningsUnlessDebugging();
    };
    return command.runWindow(args, io, start);
}

}  // namespace

int main(int argc, char** argv) {
    const auto commands = allCommands();
    const Command* command = commandNamed(commands, argc, argv);
    const Output io;
    if (command && command->runWindow) return runWindowCommand(*command, argc, argv, io);
    // Every command says in its own words what went wrong.
    ky::hideQtWarningsUnlessDebugging();
    const auto app = applicationFor(command, argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty() || args.front() == QStringLiteral("--help") || args.front() == QStringLiteral("-h") ||
        args.front() == QStringLiteral("help")) {
        printHelp(commands, io);
        return args.isEmpty() ? exitUsage : exitOk;
    }
    const QString name = args.takeFirst();
    for (const auto& c : commands)
        if (c.name == name) return c.run(args, io);
    io.error(QStringLiteral("kyreport: unknown command '%1'; see kyreport --help").arg(name));
    return exitUsage;
}
