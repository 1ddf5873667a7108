#include "report/api/rpd.h"

#include "report/api/window_events.h"
#include "report/word/word_bridge.h"
#include "report/designer/window/design_window.h"
#include "report/template/report_data_file.h"
#include "report/template/xml_document.h"
#include "report/data/json_to_record_sets.h"
#include "report/data/record_set_bundle.h"
#include "platform/com_error.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace ky {

namespace {

std::int16_t toInt16(std::int32_t value, const char* property) {
    if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
        throw ComError(QStringLiteral("%1 %2 is out of range").arg(QLatin1String(property)).arg(value), hresult::invalidArgument);
    return static_cast<std::int16_t>(value);
}

const QString kErrorTitle = QStringLiteral("错误");
const QString kNoTemplate = QStringLiteral("没有设置报表格式，不能预览报表");

bool widgetsApplication() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

// A console host has no one to click a message box away.
void showMessage(const QString& title, const QString& text) {
    if (widgetsApplication()) designer::showInformation(nullptr, title, text);
    else qWarning("%s", qUtf8Printable(title + QStringLiteral(": ") + text));
}

}  // namespace

QString trimSpaces(const QString& text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin] == u' ') ++begin;
    while (end > begin && text[end - 1] == u' ') --end;
    return text.sliced(begin, end - begin);
}

QString rewriteXmlEntities(QString xml) {
    xml.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    xml.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    xml.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    xml.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    xml.replace(QStringLiteral("&"), QStringLiteral("&amp;"));
    return xml;
}

RPD::RPD(std::shared_ptr<ReportSession> session, std::shared_ptr<PrinterService> printers, QString componentFolder)
    : session_(std::move(session)), printers_(std::move(printers)), showMessage_(showMessage),
      link_(std::make_shared<WindowLink>()), componentFolder_(componentFolder) {
    link_->report = this;
    session_->formatChanged = false;
    session_->tempPath = componentFolder;
    session_->recordSets.reset();
    if (session_->appPath.trimmed().isEmpty()) session_->appPath = componentFolder;
}

RPD::~RPD() {
    link_->report = nullptr;
    // The office ends with the bridge; the document's file of ours goes too.
    wordBridge_.reset();
    if (!wordFilePath_.isEmpty()) QFile::remove(wordFilePath_);
    // A window may be on the call stack (a host releasing the object from its
    // Quit handler, or from a timer while a dialog of the window is open):
    // it disappears now and is deleted once control is back in the event loop.
    for (const auto& window : windows_) {
        if (!window) continue;
        window->hide();
        window->deleteLater();
    }
    session_->recordSets.releaseAll();
}

void RPD::advise(std::shared_ptr<IRPDEvents> sink) {
    if (sink) sinks_.push_back(std::move(sink));
}

void RPD::unadvise(const std::shared_ptr<IRPDEvents>& sink) { std::erase(sinks_, sink); }

// The component's application title is the report name; nothing keeps a copy.
void RPD::setReportName(const QString& value) { session_->reportName = value; }

void RPD::setColorMode(std::int32_t value) { printers_->setColorMode(toInt16(value, "ColorMode")); }
void RPD::setPrintQuality(std::int32_t value) { printers_->setPrintQuality(toInt16(value, "PrintQuality")); }

void RPD::setKeyName(const QString& value) { keyName_ = trimSpaces(value); }

void RPD::setFormatXMLStream(StreamPtr stream) {
    templateStream_ = std::move(stream);
    if (!templateStream_) {
        templateDom_.reset();
        return;
    }
    templateStream_->setPosition(0);
    templateDom_ = std::make_unique<pugi::xml_document>();
    loadXmlBytes(*templateDom_, templateStream_->bytes());
}

void RPD::AddRPDData(std::shared_ptr<IRPD_RecordSet>& rpdrs) {
    if (Status s = session_->recordSets.addRPDData(rpdrs.get()); !s) throw ComError(s.error());
}

void RPD::Ready() {
    if (Status s = buildMainFieldLists(session_->recordSets, session_->mainFieldLists); !s) throw ComError(s.error());
}

void RPD::AddRecordset(RecordSetPtr rs, const QString& strKey, const QString& strParentKey,
                       const QString& strDescription, const QString& strLinkFriendKey,
                       const QString& strLinkParentKey, const QString& strLinkChildKey) {
    const RecordSetLinks links{strKey, strParentKey, strDescription, strLinkFriendKey, strLinkParentKey, strLinkChildKey};
    if (Status s = session_->recordSets.addRecordset(std::move(rs), links); !s) throw ComError(s.error());
}

bool RPD::SetXmlFormat(const QString& strXml) {
    templateDom_ = std::make_unique<pugi::xml_document>();
    // A template whose ampersands all begin references is taken as written:
    // the rewriting would turn its escaped "<" in expressions into markup and
    // escape its "&amp;" again on every save. It is for texts with bare
    // ampersands, which are not XML.
    static const QRegularExpression bareAmpersand(QStringLiteral("&(?!(amp|lt|gt|quot|apos|#[0-9]+|#x[0-9A-Fa-f]+);)"));
    if (!strXml.contains(bareAmpersand) && loadXmlText(*templateDom_, strXml)) {
        templateStream_ = makeStream(saveXmlBytes(*templateDom_));
        return true;
    }
    templateDom_ = std::make_unique<pugi::xml_document>();
    if (!loadXmlText(*templateDom_, rewriteXmlEntities(strXml))) return false;
    templateStream_ = makeStream(saveXmlBytes(*templateDom_));
    return true;
}

QString RPD::SetJsonData(const QString& strJson) {
    JsonToRPD_Rst converter;
    const QString message = converter.ParseStringToRPDRs(strJson);
    if (!message.isEmpty()) {
        // Nothing was added, so Ready would fail on the empty slot and hide the
        // message the host is meant to show: the message wins.
        (void)buildMainFieldLists(session_->recordSets, session_->mainFieldLists);
        return message;
    }
    for (int i = 0; i < converter.RPDRecordsetCount(); ++i)
        if (const auto wrapper = converter.RPDRecordset(i))
            if (Status added = session_->recordSets.addRPDData(wrapper.get()); !added) throw ComError(added.error());
    Ready();
    return message;
}

StreamPtr RPD::SubmitRPD() {
    auto bundle = packRecordSets(session_->recordSets);
    if (!bundle) throw ComError(bundle.error());
    return PackReportData(templateStream_, bundle.value());
}

void RPD::DesignRPD(StreamPtr FileStm) {
    if (!FileStm) return;
    loadReportDataFile(FileStm);
    openWindow(false);
}

void RPD::ViewRPD(StreamPtr FileStm) {
    if (!FileStm) return;
    loadReportDataFile(FileStm);
    openWindow(true);
}

void RPD::loadReportDataFile(const StreamPtr& file) {
    if (!file) return;
    file->setPosition(0);
    const auto parts = UnpackReportData(file);
    if (!parts) throw ComError(parts.error());
    if (Status loaded = loadRecordSets(session_->recordSets, parts->data); !loaded) throw ComError(loaded.error());
    setFormatXMLStream(parts->format);
}

std::optional<QString> RPD::templateXml() const {
    if (!templateStream_ || !templateDom_) return std::nullopt;
    return saveXmlText(*templateDom_);
}

ReportJob RPD::job() {
    return {*session_, *printers_, targets_.get(), engine_, templateXml().value_or(QString()), templateStream_, pageWait_};
}

void RPD::raisePrintReport(QString reportName, const StreamPtr& stream) {
    QString xml = templateXml().value_or(QString());
    StreamPtr file = stream;
    for (const auto& sink : std::vector(sinks_)) sink->PrintReport(reportName, xml, file);
}

void RPD::PrintReport() { printPageList(QStringLiteral("ALL")); }

int RPD::printPageList(const QString& pageList) {
    if (!templateXml()) {
        showMessage_(kErrorTitle, kNoTemplate);
        raise([](IRPDEvents& sink) { sink.Quit(); });
        return 0;
    }
    if (copies_ == 0) copies_ = 1;
    printers_->setCopies(copies_);
    const auto printed = printOnCurrentPrinter(job(), pageList);
    if (!printed) throw ComError(printed.error());
    raisePrintReport(session_->reportName, SubmitRPD());
    return printed->drawn;
}

void RPD::PrintRPD(StreamPtr FileStm) {
    if (!FileStm) return;
    loadReportDataFile(FileStm);
    if (const auto printed = printOnCurrentPrinter(job()); !printed) throw ComError(printed.error());
    FileStm->setPosition(0);
    raisePrintReport(QString(), FileStm);
}

void RPD::OutPutRPD(StreamPtr FileStm) {
    if (!FileStm) return;
    loadReportDataFile(FileStm);
    if (Status written = writeReportFile(job(), outputFileName_, keyName_, FileStm); !written) throw ComError(written.error());
}

void RPD::OutPutReport() {
    if (Status written = writeReportFile(job(), outputFileName_, keyName_, nullptr); !written) throw ComError(written.error());
}

void RPD::DesignReport() {
    if (!templateStream_) {
        const std::shared_ptr<WindowLink> link = link_;
        NewReport();
        if (!link->report) return;  // released by a FormOpenFinished handler
    }
    openWindow(false);
}

void RPD::ViewReport() {
    if (!templateStream_) {
        showMessage_(kErrorTitle, kNoTemplate);
        raise([](IRPDEvents& sink) { sink.Quit(); });
        return;
    }
    openWindow(true);
}

void RPD::NewReport() {
    setFormatXMLStream(makeStream());
    openWindow(false);
}

void RPD::openWindow(bool preview) {
    // Without a widgets application Qt would end the process at the first widget.
    if (!widgetsApplication())
        throw ComError(QStringLiteral("the report window needs the host to run a widgets application (QApplication)"));
    if (!window_) {
        auto* relay = new WindowEventRelay(link_);
        auto* window = new designer::DesignWindow({session_, printers_, targets_, pageWait_, {}}, relay);
        relay->setParent(window);
        relay->setWindow(window);
        std::erase_if(windows_, [](const auto& made) { return made.isNull(); });
        windows_.emplace_back(window);
        window_ = window;
    }
    window_->blnShowSubmitRPTbtn = allowSubmit_;
    window_->load();
    if (templateStream_) templateStream_->setPosition(0);
    window_->LoadRPX(templateStream_);
    window_->CaoZuo(preview);
    session_->formatChanged = false;
    raise([](IRPDEvents& sink) { sink.FormOpenFinished(); });
}

void RPD::dropWindow(designer::DesignWindow* window) {
    if (window_ == window) window_.clear();
    if (window) window->deleteLater();
}

designer::DesignWindow* RPD::window() const { return window_.data(); }

std::int32_t RPD::hWnd() const {
    // Window handles are 32-bit numbers on X11, where hosts ask for them.
    return window_ ? static_cast<std::int32_t>(window_->winId()) : 0;
}

void RPD::GetRPDFile(StreamPtr& Rpd_Stream) {
    if (!window_) throw ComError(QStringLiteral("GetRPDFile: no report window is open"));
    auto file = window_->GetRPDFile();
    if (!file) throw ComError(file.error());
    Rpd_Stream = file.value();
}

bool RPD::CloseRPT() {
    // The window's own close sequence: it may ask to save and stay open; its
    // frmClose drops it. A host may release this object from its Quit handler.
    const std::shared_ptr<WindowLink> link = link_;
    if (window_) window_->close();
    QCoreApplication::processEvents();
    return !link->report || link->report->window_.isNull();
}

}  // namespace ky
