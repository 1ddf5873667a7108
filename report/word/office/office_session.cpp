/*
 * Starts a private office process on demand and drives its word processor over a UNO pipe
 * connection: opening a document with text replacements, bringing it to the front, saving,
 * closing, and extracting a document's text. ensureOffice forks the office into its own process
 * group with a prepared profile, starts a thread that waits for it to exit, and polls the pipe
 * until it connects. Office callbacks and the exit report hand their work to post_ rather than
 * touching document_ or desktop_ directly; ended_, ownStore_ and quitting_ are flags shared with
 * those threads. Only the most recently opened document counts as the report's.
 */
#include "report/word/office/office_session.h"

#include "report/word/word_protocol.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <com/sun/star/awt/XTopWindow.hpp>
#include <com/sun/star/awt/XTopWindow2.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/beans/NamedValue.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/document/DocumentEvent.hpp>
#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/document/UpdateDocMode.hpp>
#include <com/sun/star/document/XDocumentEventBroadcaster.hpp>
#include <com/sun/star/document/XDocumentEventListener.hpp>
#include <com/sun/star/document/XDocumentProperties.hpp>
#include <com/sun/star/document/XDocumentPropertiesSupplier.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextRange.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XReplaceable.hpp>
#include <com/sun/star/util/XReplaceDescriptor.hpp>
#include <com/sun/star/util/XSearchDescriptor.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <cppuhelper/implbase1.hxx>
#include <osl/file.hxx>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

using namespace css;
using rtl::OUString;
using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace ky::word {
namespace {

// Both string types hold UTF-16, so ou and qs pass the code units through unchanged.
OUString ou(const QString& text) {
    return OUString(reinterpret_cast<const sal_Unicode*>(text.utf16()), static_cast<sal_Int32>(text.size()));
}

QString qs(const OUString& text) {
    return QString(reinterpret_cast<const QChar*>(text.getStr()), text.getLength());
}

// The path is made absolute first; a path the office's file layer cannot turn into a URL throws.
OUString fileUrl(const QString& path) {
    OUString url;
    if (osl::FileBase::getFileURLFromSystemPath(ou(QFileInfo(path).absoluteFilePath()), url) != osl::FileBase::E_None)
        throw OfficeError{QStringLiteral("不是可用的文件路径: %1").arg(path)};
    return url;
}

// An empty string when the URL cannot be converted.
QString systemPath(const OUString& url) {
    OUString path;
    if (osl::FileBase::getSystemPathFromFileURL(url, path) != osl::FileBase::E_None) return {};
    return qs(path);
}

beans::PropertyValue property(const char* name, const Any& value) {
    beans::PropertyValue p;
    p.Name = OUString::createFromAscii(name);
    p.Value = value;
    return p;
}

Sequence<beans::PropertyValue> propertySequence(std::initializer_list<beans::PropertyValue> values) {
    return Sequence<beans::PropertyValue>(values.begin(), static_cast<sal_Int32>(values.size()));
}

// The private profile's settings: macros never run (a document from a server
// may carry any), no question about keeping a Word format on a user's save,
// no first-start dialog.
const char kProfileSettings[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Common/Security/Scripting"><prop oor:name="MacroSecurityLevel" oor:op="fuse"><value>3</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Security/Scripting"><prop oor:name="DisableMacrosExecution" oor:op="fuse"><value>true</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Save/Document"><prop oor:name="WarnAlienFormat" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="ShowTipOfTheDay" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="FirstRun" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Setup/Office"><prop oor:name="ooSetupInstCompleted" oor:op="fuse"><value>true</value></prop></item>
</oor:items>
)";

// Forwards each document event, with its name and source, to the session on whatever thread the
// office calls it.
class DocumentListener : public cppu::WeakImplHelper1<document::XDocumentEventListener> {
public:
    explicit DocumentListener(OfficeSession* session) : session_(session) {}
    void SAL_CALL documentEventOccured(const document::DocumentEvent& event) override {
        session_->documentEvent(qs(event.EventName), event.Source);
    }
    void SAL_CALL disposing(const lang::EventObject&) override {}

private:
    OfficeSession* session_;
};

// The first paragraph of a text, as a word processor's paragraph object
// returns it: with its paragraph mark; inside the first cell when the text
// begins with a table.
QString firstParagraph(const Reference<text::XText>& text) {
    Reference<container::XEnumerationAccess> access(text, UNO_QUERY_THROW);
    const Reference<container::XEnumeration> items = access->createEnumeration();
    // An empty text yields a lone paragraph mark.
    if (!items->hasMoreElements()) return QStringLiteral("\r");
    const Any item = items->nextElement();
    Reference<text::XTextTable> table(item, UNO_QUERY);
    if (table.is()) {
        const Sequence<OUString> cells = table->getCellNames();
        if (cells.getLength() == 0) return QStringLiteral("\r");
        // Recurses into the first cell, so nested leading tables are followed down to their first
        // plain paragraph.
        return firstParagraph(Reference<text::XText>(table->getCellByName(cells[0]), UNO_QUERY_THROW));
    }
    Reference<text::XTextRange> paragraph(item, UNO_QUERY_THROW);
    return qs(paragraph->getString()) + QLatin1Char('\r');
}

using Replacements = std::vector<std::pair<QString, QString>>;

// Visits every paragraph of a text with the text that holds it, the
// paragraphs of its tables' cells included.
template <class Visit>
void forEachParagraph(const Reference<text::XText>& text, const Visit& visit) {
    Reference<container::XEnumerationAccess> access(text, UNO_QUERY);
    // A text that cannot be enumerated, a null one included, is skipped without error.
    if (!access.is()) return;
    const Reference<container::XEnumeration> items = access->createEnumeration();
    while (items->hasMoreElements()) {
        const Any item = items->nextElement();
        Reference<text::XTextTable> table(item, UNO_QUERY);
        if (table.is()) {
            // Every cell is visited by name before the paragraphs that follow the table.
            for (const OUString& cell : table->getCellNames())
                forEachParagraph(Reference<text::XText>(table->getCellByName(cell), UNO_QUERY), visit);
            continue;
        }
        Reference<text::XTextRange> paragraph(item, UNO_QUERY);
        if (paragraph.is()) visit(text, paragraph);
    }
}

// Replaces inside one text (a header, a footer, a cell of theirs) paragraph
// by paragraph; a cursor over the paragraph's characters spans its formatting
// runs, as the body's replace-all does.
void replaceInText(const Reference<text::XText>& text, const Replacements& replacements) {
    forEachParagraph(text, [&replacements](const Reference<text::XText>& holder, const Reference<text::XTextRange>& paragraph) {
        QString current = qs(paragraph->getString());
        for (const auto& [search, replacement] : replacements) {
            // Matching ignores case; each pair runs to the end of the paragraph before the next
            // pair starts, so later pairs see earlier replacements.
            qsizetype at = current.indexOf(search, 0, Qt::CaseInsensitive);
            // Offsets of 32767 or more cannot be passed to goRight, whose count is a sal_Int16, so
            // matches that far in are left.
            while (at >= 0 && at < 32767) {
                // A fresh cursor from the paragraph start each time, since the previous
                // replacement changed the characters after it.
                Reference<text::XTextCursor> cursor = holder->createTextCursorByRange(paragraph->getStart());
                cursor->goRight(static_cast<sal_Int16>(at), false);
                cursor->goRight(static_cast<sal_Int16>(search.size()), true);
                cursor->setString(ou(replacement));
                current = qs(paragraph->getString());
                // The search resumes after the inserted text, so a replacement containing its own
                // search string is not matched again: in "Dear NAME," replacing "name" by "Ann"
                // finds offset 5, yields "Dear Ann," and searches on from 8.
                at = current.indexOf(search, at + replacement.size(), Qt::CaseInsensitive);
            }
        }
    });
}

// Headers and footers belong to page styles, which the document's
// replace-all does not reach.
void replaceInHeadersAndFooters(const Reference<frame::XModel>& document, const Replacements& replacements) {
    Reference<style::XStyleFamiliesSupplier> families(document, UNO_QUERY);
    if (!families.is()) return;
    Reference<container::XNameAccess> pageStyles(families->getStyleFamilies()->getByName(OUString("PageStyles")),
                                                 UNO_QUERY);
    if (!pageStyles.is()) return;
    // Each row is the on-flag, then the three texts it controls.
    static const char* const kParts[][4] = {{"HeaderIsOn", "HeaderText", "HeaderTextLeft", "HeaderTextFirst"},
                                            {"FooterIsOn", "FooterText", "FooterTextLeft", "FooterTextFirst"}};
    for (const OUString& name : pageStyles->getElementNames()) {
        Reference<beans::XPropertySet> style(pageStyles->getByName(name), UNO_QUERY);
        if (!style.is()) continue;
        for (const auto& part : kParts) {
            bool on = false;
            style->getPropertyValue(OUString::createFromAscii(part[0])) >>= on;
            // Texts of a part that is off are left untouched.
            if (!on) continue;
            for (int i = 1; i < 4; ++i) {
                // A style without one of the texts skips only that one.
                try {
                    replaceInText(
                        Reference<text::XText>(style->getPropertyValue(OUString::createFromAscii(part[i])), UNO_QUERY),
                        replacements);
                } catch (const beans::UnknownPropertyException&) {
                }
            }
        }
    }
}

// Appends the text of body paragraphs, tables and cells, one line each.
void collectText(const Reference<text::XText>& text, QStringList& lines) {
    forEachParagraph(text, [&lines](const Reference<text::XText>&, const Reference<text::XTextRange>& paragraph) {
        lines << qs(paragraph->getString());
    });
}

int pageCount(const Reference<frame::XModel>& document) {
    Reference<document::XDocumentPropertiesSupplier> supplier(document, UNO_QUERY_THROW);
    for (const beans::NamedValue& value : supplier->getDocumentProperties()->getDocumentStatistics()) {
        sal_Int32 pages = 0;
        // Read from the document statistics; 0 when PageCount is missing or not an integer.
        if (value.Name == "PageCount" && (value.Value >>= pages)) return pages;
    }
    return 0;
}

// The filter a store must use to keep the format loaded.
QString loadedFilter(const Reference<frame::XModel>& document, const QString& path) {
    // The filter recorded when the document was loaded wins; otherwise the extension picks between
    // the two filters, .docx giving the XML one.
    for (const beans::PropertyValue& arg : document->getArgs()) {
        OUString filter;
        if (arg.Name == "FilterName" && (arg.Value >>= filter) && !filter.isEmpty()) return qs(filter);
    }
    return path.endsWith(QStringLiteral(".docx"), Qt::CaseInsensitive) ? QStringLiteral("MS Word 2007 XML")
                                                                        : QStringLiteral("MS Word 97");
}

}  // namespace

// Nothing is started here; the office starts on the first call that needs it.
OfficeSession::OfficeSession(OfficeSettings settings, Notify notify, Post post)
    : settings_(std::move(settings)), notify_(std::move(notify)), post_(std::move(post)) {}

OfficeSession::~OfficeSession() = default;

void OfficeSession::ensureOffice() {
    // Once the office has ended it is not started again; later calls fail.
    if (desktop_.is() && !ended_) return;
    if (ended_) throw OfficeError{QStringLiteral("LibreOffice 已经退出")};
    const QString soffice = settings_.programFolder + QStringLiteral("/soffice");
    // types.rdb is needed by the local UNO bootstrap below, so its absence is treated like a
    // missing office.
    if (!QFileInfo(soffice).isExecutable() || !QFileInfo::exists(settings_.programFolder + QStringLiteral("/types.rdb")))
        throw OfficeError{QStringLiteral("没有安装 LibreOffice Writer（找不到 %1），无法打开Word文档").arg(soffice)};

    QDir().mkpath(settings_.profileFolder + QStringLiteral("/user"));
    QFile xcu(settings_.profileFolder + QStringLiteral("/user/registrymodifications.xcu"));
    // Settings are written only into a new profile, so later changes in an existing one are kept.
    if (!xcu.exists() && xcu.open(QIODevice::WriteOnly)) xcu.write(kProfileSettings);
    xcu.close();

    // The local UNO runtime: the office's type libraries and only the URE's
    // own services (the bridge and the connector), no user extensions.
    const QString program = QStringLiteral("file://") + settings_.programFolder;
    QFile ini(settings_.profileFolder + QStringLiteral("/uno.ini"));
    // uno.ini is rewritten on every start, so it always matches the program folder.
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw OfficeError{QStringLiteral("无法写入 %1").arg(ini.fileName())};
    ini.write(QStringLiteral("[Bootstrap]\nURE_INTERNAL_LIB_DIR=%1\nUNO_TYPES=%1/types.rdb %1/types/offapi.rdb\n"
                             "UNO_SERVICES=%1/services.rdb\n")
                  .arg(program)
                  .toUtf8());
    ini.close();

    // The process id and 12 characters of a random UUID keep the pipe names of concurrent sessions
    // apart.
    const QByteArray pipe = QStringLiteral("kyword_%1_%2")
                                .arg(getpid())
                                .arg(QUuid::createUuid().toString(QUuid::Id128).left(12))
                                .toUtf8();
    // The office accepts connections on that pipe and offers the component context that resolve
    // asks for below; UserInstallation points it at the private profile.
    std::vector<QByteArray> args{soffice.toLocal8Bit(),
                                 "--accept=pipe,name=" + pipe + ";urp;StarOffice.ComponentContext",
                                 QByteArray("-env:UserInstallation=") + qs(fileUrl(settings_.profileFolder)).toUtf8(),
                                 "--norestore", "--nologo", "--nodefault", "--nolockcheck", "--nofirststartwizard"};
    if (settings_.headless) args.emplace_back("--headless");
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child < 0) throw OfficeError{QStringLiteral("无法启动 LibreOffice")};
    // Between fork and exec the child only sets up its group and descriptors; 127 is the exit
    // status when exec fails.
    if (child == 0) {
        // A group of its own, so that the office's processes end together;
        // its output must never reach the protocol on our standard output.
        setpgid(0, 0);
        const int null = ::open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(2, 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // The parent sets the group too, so it exists whichever process runs first and the kill below
    // reaches it.
    setpgid(child, child);
    officePid_ = child;
    // Waits on a detached thread and reports the exit through officeEnded; EINTR retries the wait.
    std::thread([this, child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        officeEnded();
    }).detach();

    // Bootstrapped once per process, from the first uno.ini written.
    static const Reference<uno::XComponentContext> local =
        cppu::defaultBootstrap_InitialComponentContext(fileUrl(ini.fileName()));
    const Reference<bridge::XUnoUrlResolver> resolver = bridge::UnoUrlResolver::create(local);
    const OUString connection = "uno:pipe,name=" + OUString::createFromAscii(pipe.constData()) +
                                ";urp;StarOffice.ComponentContext";
    const auto deadline = std::chrono::steady_clock::now() + settings_.startLimit;
    // Polls every 100 ms: a refused connection retries, an office that has already exited fails at
    // once, and past startLimit the whole process group is killed, so a 30-second limit allows
    // about 300 attempts.
    for (;;) {
        try {
            remote_.set(resolver->resolve(connection), UNO_QUERY_THROW);
            break;
        } catch (const connection::NoConnectException&) {
        }
        if (ended_) throw OfficeError{QStringLiteral("LibreOffice 启动失败")};
        if (std::chrono::steady_clock::now() > deadline) {
            kill(-child, SIGKILL);
            throw OfficeError{QStringLiteral("LibreOffice 在 %1 秒内没有响应").arg(settings_.startLimit.count())};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // desktop_ is set only after the connection succeeds, which is what the early return above
    // tests.
    desktop_ = frame::Desktop::create(remote_);
}

QString OfficeSession::open(const QString& path, const Replacements& replacements) {
    ensureOffice();
    // Hidden follows the headless setting; macros never run and links are not updated on load.
    const Sequence<beans::PropertyValue> args = propertySequence({
        property("Hidden", Any(settings_.headless)),
        property("MacroExecutionMode", Any(document::MacroExecMode::NEVER_EXECUTE)),
        property("UpdateDocMode", Any(document::UpdateDocMode::NO_UPDATE)),
    });
    // _blank loads into a new frame, so earlier documents stay open.
    Reference<frame::XModel> model(desktop_->loadComponentFromURL(fileUrl(path), OUString("_blank"), 0, args), UNO_QUERY);
    Reference<text::XTextDocument> textDocument(model, UNO_QUERY);
    // A loaded component that is not a text document is closed again before failing, so it is not
    // left in the office.
    if (!textDocument.is()) {
        Reference<util::XCloseable> closeable(model, UNO_QUERY);
        if (closeable.is()) closeable->close(true);
        throw OfficeError{QStringLiteral("不是文字处理文档: %1").arg(path)};
    }
    // Kept for afterSave, which stores the document again in the same format.
    filterName_ = loadedFilter(model, path);

    if (!replacements.empty()) {
        Reference<util::XReplaceable> replaceable(model, UNO_QUERY_THROW);
        // Each pair replaces across the body in order, so later pairs see earlier results; headers
        // and footers follow separately.
        for (const auto& [search, replacement] : replacements) {
            Reference<util::XReplaceDescriptor> descriptor = replaceable->createReplaceDescriptor();
            descriptor->setSearchString(ou(search));
            descriptor->setReplaceString(ou(replacement));
            replaceable->replaceAll(Reference<util::XSearchDescriptor>(descriptor.get()));
        }
        replaceInHeadersAndFooters(model, replacements);
    }
    // The name is taken after the replacements, so it shows the replaced text.
    const QString name = firstParagraph(textDocument->getText());

    // Only the newest document is the report's; events of an earlier one are ignored.
    document_ = model;
    Reference<document::XDocumentEventBroadcaster> broadcaster(model, UNO_QUERY_THROW);
    // Each opened document gets its own listener; events of older ones are dropped by
    // documentEvent's check.
    broadcaster->addDocumentEventListener(new DocumentListener(this));
    return name;
}

void OfficeSession::activate() {
    if (!document_.is()) return;
    const Reference<frame::XFrame> frame = document_->getCurrentController()->getFrame();
    const Reference<awt::XWindow> window = frame->getContainerWindow();
    window->setVisible(true);
    Reference<awt::XTopWindow2> top2(window, UNO_QUERY);
    // Maximising and bringing to front are done only where the window supports them.
    if (top2.is()) top2->setIsMaximized(true);
    Reference<awt::XTopWindow> top(window, UNO_QUERY);
    if (top.is()) top->toFront();
    frame->activate();
}

void OfficeSession::saveAsUser() {
    if (!document_.is()) throw OfficeError{QStringLiteral("没有打开的文档")};
    // store() writes to the document's own location in the format it was loaded with.
    Reference<frame::XStorable>(document_, UNO_QUERY_THROW)->store();
}

void OfficeSession::closeDocument() {
    if (!document_.is()) throw OfficeError{QStringLiteral("没有打开的文档")};
    // document_ is not cleared here; the OnUnload handling does that.
    Reference<util::XCloseable>(document_, UNO_QUERY_THROW)->close(true);
}

QString OfficeSession::documentText(const QString& path) {
    ensureOffice();
    // Opened hidden and read-only, separately from the report's document, and closed before
    // returning.
    const Sequence<beans::PropertyValue> args = propertySequence({
        property("Hidden", Any(true)),
        property("ReadOnly", Any(true)),
        property("MacroExecutionMode", Any(document::MacroExecMode::NEVER_EXECUTE)),
        property("UpdateDocMode", Any(document::UpdateDocMode::NO_UPDATE)),
    });
    Reference<frame::XModel> model(desktop_->loadComponentFromURL(fileUrl(path), OUString("_blank"), 0, args), UNO_QUERY);
    Reference<text::XTextDocument> textDocument(model, UNO_QUERY);
    QStringList lines;
    if (textDocument.is()) {
        collectText(textDocument->getText(), lines);
        Reference<style::XStyleFamiliesSupplier> families(model, UNO_QUERY_THROW);
        Reference<container::XNameAccess> pageStyles(families->getStyleFamilies()->getByName(OUString("PageStyles")),
                                                     UNO_QUERY_THROW);
        for (const OUString& name : pageStyles->getElementNames()) {
            Reference<beans::XPropertySet> style(pageStyles->getByName(name), UNO_QUERY);
            // Only the common header and footer texts are read here, not the left or first-page
            // ones.
            for (const char* part : {"HeaderText", "FooterText"}) {
                bool on = false;
                style->getPropertyValue(part[0] == 'H' ? OUString("HeaderIsOn") : OUString("FooterIsOn")) >>= on;
                if (on)
                    collectText(Reference<text::XText>(style->getPropertyValue(OUString::createFromAscii(part)), UNO_QUERY),
                                lines);
            }
        }
        // The last line is pages=N, after the body lines and then the header and footer lines of
        // each page style in turn.
        lines << QStringLiteral("pages=%1").arg(pageCount(model));
    }
    Reference<util::XCloseable> closeable(model, UNO_QUERY);
    if (closeable.is()) closeable->close(true);
    // The component is closed first, so a non-text file is not left open when this throws.
    if (!textDocument.is()) throw OfficeError{QStringLiteral("不是文字处理文档: %1").arg(path)};
    return lines.join(QLatin1Char('\n'));
}

void OfficeSession::documentEvent(const QString& name, const Reference<uno::XInterface>& source) {
    // Events raised by afterSave's own store are ignored, so that store does not start another
    // afterSave.
    if (ownStore_) return;
    // Only the report's document counts: an earlier one may still be open.
    const auto current = [this, source] { return document_.is() && Reference<uno::XInterface>(document_, UNO_QUERY) == source; };
    if (name == QLatin1String("OnSaveDone") || name == QLatin1String("OnSaveAsDone")) {
        post_([this, current] {
            if (current()) afterSave();
        });
    } else if (name == QLatin1String("OnUnload")) {
        post_([this, current] {
            // Clearing document_ makes saveAsUser and closeDocument fail until another document is
            // opened.
            if (!current()) return;
            document_.clear();
            notify_(QJsonObject{{QStringLiteral("event"), QLatin1String(ev::closed)}});
        });
    }
}

// The user's save has stored the document; what a word processor's
// before-save handler did with it follows, each step on its own.
void OfficeSession::afterSave() {
    // Each step has its own try, so a failed call leaves its value empty or zero and the saved
    // event is still sent.
    if (!document_.is()) return;
    QString stored;
    int pages = 0;
    QString name;
    QString next;
    try {
        stored = systemPath(Reference<frame::XStorable>(document_, UNO_QUERY_THROW)->getLocation());
    } catch (const uno::Exception&) {
    }
    try {
        pages = pageCount(document_);
    } catch (const uno::Exception&) {
    }
    try {
        name = firstParagraph(Reference<text::XTextDocument>(document_, UNO_QUERY_THROW)->getText());
    } catch (const uno::Exception&) {
    }
    try {
        // A new name of ours, so that the office lets go of the stored file.
        const QFileInfo info(stored);
        // The new file sits beside the stored one with the same suffix, so a stored /tmp/r.docx is
        // followed by /tmp/<upper-case UUID>.docx, and the document's location moves to it.
        next = info.absolutePath() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() +
               QLatin1Char('.') + info.suffix();
        const Sequence<beans::PropertyValue> args = propertySequence({property("FilterName", Any(ou(filterName_))),
                                                  property("Overwrite", Any(true))});
        ownStore_ = true;
        Reference<frame::XStorable>(document_, UNO_QUERY_THROW)->storeAsURL(fileUrl(next), args);
        ownStore_ = false;
    } catch (const uno::Exception&) {
        // The flag is reset on failure too, or every later event would be ignored; next stays
        // empty to show no second copy was made.
        ownStore_ = false;
        next.clear();
    }
    notify_(QJsonObject{{QStringLiteral("event"), QLatin1String(ev::saved)},
                        {QStringLiteral("path"), stored},
                        {QStringLiteral("pages"), pages},
                        {QStringLiteral("name"), name},
                        {QStringLiteral("next"), next}});
}

void OfficeSession::officeEnded() {
    // ended_ is set here, on the waiting thread, before any posted work runs, so quit's wait loop
    // sees it directly.
    if (ended_.exchange(true)) return;
    post_([this] {
        document_.clear();
        desktop_.clear();
        // No ended event is sent once quit has started.
        if (!quitting_) notify_(QJsonObject{{QStringLiteral("event"), QLatin1String(ev::ended)}});
    });
}

void OfficeSession::quit() {
    // Set first, so the exit caused below produces no ended event.
    quitting_ = true;
    if (officePid_ <= 0 || ended_) return;
    try {
        if (document_.is()) Reference<util::XCloseable>(document_, UNO_QUERY_THROW)->close(true);
    } catch (const uno::Exception&) {
    }
    try {
        if (desktop_.is()) desktop_->terminate();
    } catch (const uno::Exception&) {
    }
    // Waits up to 10 s, checking every 50 ms, for the waiting thread to see the exit; the group is
    // killed afterwards either way, ending any of its processes still running.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ended_ && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    kill(-officePid_, SIGKILL);
}

}  // namespace ky::word
