// The window's output commands: printing through the print dialog or from
// the preview, submitting, and export to files.
#include "report/designer/window/design_window.h"

#include "report/designer/controls/qm_status_bar.h"
#include "report/designer/dialogs/print_dialog.h"
#include "report/designer/window/preview_pager.h"
#include "report/designer/window/preview_view.h"
#include "report/engine/print/report_output.h"
#include "report/template/template_document.h"

#include <QApplication>
#include <QFileDialog>

namespace ky::designer {

namespace {

// The export's wait for the virtual printer keeps the window alive.
PageWait interactive(PageWait wait) {
    // Any idle step the caller gave is kept. Otherwise pending events are handled for at most 20
    // ms on each wait step.
    if (!wait.idle) wait.idle = [] { QApplication::processEvents(QEventLoop::AllEvents, 20); };
    return wait;
}

}  // namespace

void DesignWindow::printFromDialog() {
    const QString xml = templateXml();
    ReportSession& session = *services_.session;
    // An empty settings path in the services means the dialog's default file is used.
    const QString settingsFile = services_.printSettingsFile.isEmpty() ? PrintDialog::defaultSettingsFile() : services_.printSettingsFile;
    PrintDialog dialog(*services_.printers, session, settingsFile, this);
    if (dialog.exec() != QDialog::Accepted) return;
    const PrintSettings& chosen = session.print;
    // Server printers print nothing here: the chosen settings are stored in the session and the
    // event is raised with the template.
    if (chosen.printerName.startsWith(kServerPrinterPrefix)) {
        session.serverPrint = {chosen.printerName, chosen.copies, chosen.pages, chosen.colorMode, chosen.printQuality};
        if (events_) events_->PrintToServer(xml);
        return;
    }
    // A printer that is not there leaves the current one.
    services_.printers->selectPrinter(chosen.printerName);
    // The dialog's choices are applied to the local printer before the run, which then uses them.
    services_.printers->setColorMode(static_cast<std::int16_t>(chosen.colorMode));
    services_.printers->setCopies(chosen.copies);
    services_.printers->setPrintQuality(static_cast<std::int16_t>(chosen.printQuality));
    printPages(xml, chosen.pages);
}

void DesignWindow::printFromPreview(bool allPages) {
    // Printing from the preview prints either every page or only the page shown.
    printPages(templateXml(), allPages ? QStringLiteral("All") : QString::number(pager_->page()));
}

void DesignWindow::printPages(const QString& xml, const QString& pageList) {
    ReportEngine engine;
    // The job carries no template stream, and each print gets a fresh engine.
    const ReportJob job{*services_.session, *services_.printers, services_.targets.get(), engine, xml, {}, interactive(services_.pageWait)};
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto printed = printOnCurrentPrinter(job, pageList);
    // The cursor is restored before any error box, so the box never shows a wait cursor.
    QApplication::restoreOverrideCursor();
    if (!printed) {
        showError(printed.error());
        return;
    }
    // Only a successful print raises `PrintReport`, passing the template and a freshly built
    // report data file.
    raiseWithReportFile(xml, &DesignWindowEvents::PrintReport);
}

void DesignWindow::submit() { raiseWithReportFile(templateXml(), &DesignWindowEvents::SubmitReport); }

void DesignWindow::raiseWithReportFile(const QString& xml, void (DesignWindowEvents::*event)(const QString&, const StreamPtr&)) {
    auto file = GetRPDFile();
    if (!file) {
        showError(file.error());
        return;
    }
    // With no `events_` set, the event is not raised. A failed report file shows its error
    // instead.
    if (events_) (events_->*event)(xml, file.value());
}

void DesignWindow::exportReport() {
    const bool design = isDesignMode();
    const QString title = design ? QStringLiteral("输出报告格式为") : QStringLiteral("输出报告内容单页为");
    // Design mode offers only the data and template formats. The preview adds formats drawn from
    // the printed pages.
    const QString filter = design ? QStringLiteral("报表数据格式文件 (*.RPD);;报表格式文件 (*.RPX)")
                                  : QStringLiteral("Microsoft Word 格式 (*.doc);;html文档格式 (*.mht);;矢量图形格式 (*.emf);;"
                                                   "报表数据格式文件 (*.RPD);;位图文件 (*.bmp)");
    QFileDialog dialog(this, title, services_.session->reportName, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    QString name = dialog.selectedFiles().constFirst();
    // The filter's extension when the name has none of its own.
    if (QFileInfo(name).suffix().isEmpty()) {
        const QString chosen = dialog.selectedNameFilter();
        const qsizetype star = chosen.indexOf(u"*.");
        // The slice starts at the dot after "*" and ends before ")", so the extension keeps its
        // dot.
        if (star >= 0) name += chosen.mid(star + 1, chosen.indexOf(u')', star) - star - 1);
    }
    exportTo(name);
}

void DesignWindow::exportTo(const QString& fileName) {
    if (fileName.trimmed().isEmpty()) return;
    // The type comes from the last three characters, case folded, so "A.RPX" is a template. Any
    // other ending writes nothing and reports nothing.
    const QString ending = fileName.right(3).toLower();
    if (ending == u"bmp") {
        // A bitmap is the picture the preview currently shows, not a fresh render.
        if (!preview_->page().save(fileName, "BMP")) showError(QStringLiteral("无法写入文件 %1").arg(fileName));
    } else if (ending == u"rpx") {
        if (Status saved = makeStream(document_->save())->saveToFile(fileName); !saved) showError(saved.error());
    } else if (ending == u"rpd") {
        auto file = GetRPDFile();
        Status saved = file ? file.value()->saveToFile(fileName) : Status(fail(file.error()));
        if (!saved) showError(saved.error());
    } else if (ending == u"emf" || ending == u"mht" || ending == u"doc") {
        // EMF, web page and Word output all go through the virtual printer, so without it the user
        // is told and nothing is written.
        if (!hasVirtualPrinter(*services_.printers)) {
            showInformation(this, services_.session->appName,
                            QStringLiteral("当前系统不支持或者没有安装内置的虚拟打印机，无法导出为EMF、mht和word格式文件，您可以另选择文件格式，"
                                           "如bmp位图或者RPD报表格式导出。"));
            return;
        }
        const QString xml = templateXml();
        ReportEngine engine;
        const ReportJob job{*services_.session, *services_.printers, services_.targets.get(), engine, xml, {}, interactive(services_.pageWait)};
        // The status caption tells the user that an export is running, then that it failed or
        // where the file was written.
        status_->setLeftCaption(QStringLiteral("正在导出……"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Exports from the window print at 300×300.
        const Status written = writeThroughVirtualPrinter(job, fileName, QStringLiteral("300x300"));
        QApplication::restoreOverrideCursor();
        if (!written) {
            status_->setLeftCaption(QStringLiteral("导出失败"));
            showError(QStringLiteral("导出失败：%1").arg(written.error()));
            return;
        }
        status_->setLeftCaption(QStringLiteral("导出完毕：%1").arg(fileName));
    }
}

}  // namespace ky::designer
