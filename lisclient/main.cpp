// kylisclient LINK: the laboratory client the browser starts for a
// "KyLISClient://" link. The link is the only argument ("--" before it is
// skipped, so a link that begins with "-" is still a link); it is never
// handed to Qt's option parser.

#include "lisclient/main_window.h"
#include "lisclient/protocol/launch_link.h"

#include "platform/qt_warnings.h"
#include "report/engine/qt/project_fonts.h"

#include <QApplication>
#include <QDir>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Qt wants a private runtime folder; a session started by a browser may have none.
void ensureRuntimeFolder() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return;
    const QByteArray folder = QDir::tempPath().toLocal8Bit() + "/kyreport-runtime-" + QByteArray::number(getuid());
    if (::mkdir(folder.constData(), 0700) == 0 || errno == EEXIST) qputenv("XDG_RUNTIME_DIR", folder);
}

}  // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromUtf8(argv[i]);
    const QString link = ky::lisclient::linkFromArguments(arguments);

    ensureRuntimeFolder();
    ky::useProjectFonts();
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);
    ky::hideQtWarningsUnlessDebugging();
    // Only the report object's Quit or the user's exit ends the client.
    QApplication::setQuitOnLastWindowClosed(false);

    int status = 0;
    {
        ky::lisclient::MainWindow window;
        window.start(link);
        if (!window.ending()) QApplication::exec();
        status = window.exitCode();
        window.releaseAll();
    }
    return status;
}
