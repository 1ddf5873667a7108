// The report object's Word members: the document handed over as base64, its
// file of ours, the bridge to the office's word processor and the events the
// office's notifications become.

#include "report/api/rpd.h"
#include "report/word/word_bridge.h"
#include "report/word/word_fill.h"
#include "platform/base64.h"
#include "platform/com_error.h"
#include "platform/guid.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ky {
namespace {

// The application's Temp folder; an installed application's folder is not
// the user's to write, so then the system's temporary folder's "KyReport".
QString wordFolder(const ReportSession& session) {
    const QString own = QDir::cleanPath(session.appPath + QStringLiteral("/Temp"));
    if (!session.appPath.trimmed().isEmpty() && QDir().mkpath(own) && QFileInfo(own).isWritable()) return own;
    return QDir::cleanPath(QDir::tempPath() + QStringLiteral("/KyReport"));
}

}  // namespace

bool RPD::SetWordBase64Data(const QString& strBase64) {
    const Result<QByteArray> bytes = decodeBase64(strBase64);
    if (!bytes) throw ComError(bytes.error());
    const QString folder = wordFolder(*session_);
    if (!QDir().mkpath(folder)) throw ComError(QStringLiteral("无法创建文件夹 %1").arg(folder));
    // The name is ours, never the document's; a zip package is Office Open
    // XML, anything else the Word 97 format, so the office sees the kind.
    const bool package = bytes->startsWith(QByteArrayLiteral("PK\x03\x04"));
    wordFilePath_ = folder + QLatin1Char('/') + Guid::create().toString() +
                    (package ? QStringLiteral(".docx") : QStringLiteral(".doc"));
    QFile file(wordFilePath_);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes.value());
    file.close();
    return QFileInfo::exists(wordFilePath_);
}

void RPD::LoadWordDoc(bool blnReplaceData) {
    if (!wordBridge_) {
        word::BridgeSettings settings;
        settings.helperPath = word::findOfficeHelper({componentFolder_, QCoreApplication::applicationDirPath()});
        // A profile of this bridge's own, removed with it: a user's running
        // office, another report's and their profile locks stay apart.
        settings.profileFolder = wordFolder(*session_) + QStringLiteral("/office_") + Guid::create().toCompactString();
        settings.headless = qEnvironmentVariable("KY_WORD_HEADLESS") == QLatin1String("1");
        wordBridge_ = std::make_unique<word::WordBridge>(settings);
        wordBridge_->setSavedHandler([this](const word::SavedDocument& saved) { wordSaved(saved); });
        wordBridge_->setEndedHandler([this] { raise([](IRPDEvents& sink) { sink.Quit(); }); });
    }
    if (wordFilePath_.isEmpty() || !QFileInfo::exists(wordFilePath_)) return;
    const auto replacements = blnReplaceData
                                  ? word::placeholderReplacements(session_->recordSets, session_->mainFieldLists.all)
                                  : std::vector<std::pair<QString, QString>>{};
    const Result<QString> name = wordBridge_->open(wordFilePath_, replacements);
    if (!name) throw ComError(name.error());
    session_->reportName = name.value();
    if (Status shown = wordBridge_->activate(); !shown) throw ComError(shown.error());
    wordOpened_ = true;
    raise([](IRPDEvents& sink) { sink.FormOpenFinished(); });
}

void RPD::WordActive() {
    if (!wordBridge_) return;
    if (Status shown = wordBridge_->activate(); !shown) throw ComError(shown.error());
}

// The office stored the document (the user's save) and moved it to a new
// file of ours: the stored file goes to the host as base64 and is deleted.
void RPD::wordSaved(const word::SavedDocument& saved) {
    QString reportName = saved.name;
    if (!reportName.isEmpty()) session_->reportName = reportName;
    if (!saved.next.isEmpty()) wordFilePath_ = saved.next;
    auto pages = static_cast<std::int16_t>(std::clamp(saved.pages, 0, 32767));
    QString base64;
    QFile file(saved.path);
    if (file.open(QIODevice::ReadOnly)) base64 = encodeBase64(file.readAll());
    file.close();
    bool isOk = wordOpened_;
    wordOpened_ = true;
    // Only files of ours are deleted; a file the user chose with Save As stays.
    const QString stored = saved.path;
    const bool ours = QFileInfo(stored).absolutePath() == QFileInfo(wordFilePath_).absolutePath();
    raise([&](IRPDEvents& sink) { sink.SaveWordDoc(reportName, pages, base64, isOk); });
    if (ours) QFile::remove(stored);
}

}  // namespace ky
