#pragma once
// One office process and the document the report works on, driven through
// UNO. Every call is made from one thread (the helper's worker); the office's
// notifications arrive on UNO's threads and are handed to `notify`.

#include <QJsonObject>
#include <QString>

#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <utility>
#include <vector>

namespace ky::word {

struct OfficeSettings {
    QString programFolder;  // the office's "program" folder (soffice, types.rdb)
    QString profileFolder;  // the private user profile
    bool headless = true;
    std::chrono::seconds startLimit{60};
};

// A failure to tell the caller, in words for a person.
struct OfficeError {
    QString text;
};

class OfficeSession {
public:
    // Events for the host: "saved", "closed", "ended" with their members.
    using Notify = std::function<void(QJsonObject)>;
    // Work to run on the worker thread (the office's notifications are only
    // noted where they arrive).
    using Post = std::function<void(std::function<void()>)>;

    OfficeSession(OfficeSettings settings, Notify notify, Post post);
    ~OfficeSession();

    // Opens a document (the office started on first need) and replaces each
    // search text by its text; the first paragraph's text.
    QString open(const QString& path, const std::vector<std::pair<QString, QString>>& replacements);
    void activate();
    void saveAsUser();
    void closeDocument();
    // The text of a document file, opened hidden and closed again.
    QString documentText(const QString& path);
    // Ends the office, bounded; the process group is killed when it lingers.
    void quit();
    pid_t officePid() const { return officePid_; }

    // Called by the document listener; runs on UNO's thread.
    void documentEvent(const QString& name, const css::uno::Reference<css::uno::XInterface>& source);
    // Called when the office process has gone.
    void officeEnded();

private:
    void ensureOffice();
    void afterSave();

    OfficeSettings settings_;
    Notify notify_;
    Post post_;
    css::uno::Reference<css::uno::XComponentContext> remote_;
    css::uno::Reference<css::frame::XDesktop2> desktop_;
    css::uno::Reference<css::frame::XModel> document_;
    QString filterName_;
    pid_t officePid_ = 0;
    std::atomic<bool> ownStore_{false};
    std::atomic<bool> ended_{false};
    std::atomic<bool> quitting_{false};
};

}  // namespace ky::word
