#pragma once
// The report object's side of the Word bridge: the helper process
// `kyword-office`, which runs the office and talks UNO, driven over its
// standard input and output (word_protocol.h). Requests wait for their reply
// with a bound and without running the event loop; the office's events
// (a save, the document closed, the office gone) arrive through the event
// loop and are handed to the callbacks.

#include "platform/result.h"

#include <QJsonObject>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QProcess;

namespace ky::word {

struct BridgeSettings {
    QString helperPath;     // the kyword-office program
    QString profileFolder;  // the office's private user profile, removed with the bridge
    QString programFolder;  // the office's program folder; empty: the helper's default
    bool headless = false;  // tests; users see the office's window
    int startSeconds = 60;  // the office's start
    int callSeconds = 60;   // every other request
};

// What the office did on a user's save: the stored file, its page count and
// first paragraph, and the file of ours the document lives in from now on.
struct SavedDocument {
    QString path;
    int pages = 0;
    QString name;
    QString next;
};

class WordBridge {
public:
    explicit WordBridge(BridgeSettings settings);
    // Ends the office and the helper, bounded.
    ~WordBridge();
    WordBridge(const WordBridge&) = delete;
    WordBridge& operator=(const WordBridge&) = delete;

    // Opens a document, the office started on first need, with each search
    // text replaced; the first paragraph's text.
    Result<QString> open(const QString& path, const std::vector<std::pair<QString, QString>>& replacements);
    Status activate();
    // A save as the user's save command does it, and closing the document as
    // the user does: for tests and hosts that act for a user.
    Status saveAsUser();
    Status closeDocument();
    // The text of a document file (body, tables, headers, footers, one line
    // each, then "pages=N"), read by the office.
    Result<QString> documentText(const QString& path);
    // The office's process (a process group of its own), 0 before it started.
    qint64 officePid() const { return officePid_; }

    void setSavedHandler(std::function<void(const SavedDocument&)> handler) { onSaved_ = std::move(handler); }
    // The document was closed, the office ended or crashed, or the helper
    // went: called once; the bridge then refuses every request.
    void setEndedHandler(std::function<void()> handler) { onEnded_ = std::move(handler); }
    bool ended() const { return ended_; }

private:
    Status start();
    Result<QJsonObject> call(QJsonObject request, int seconds);
    // Reads complete lines; replies are kept for `call`, events dispatched
    // unless a request is waiting.
    void readLines();
    void dispatchEvents();

    BridgeSettings settings_;
    QProcess* process_ = nullptr;
    QByteArray buffer_;
    std::deque<QJsonObject> replies_;
    std::deque<QJsonObject> events_;
    int nextId_ = 1;
    int waiting_ = 0;
    int dispatching_ = 0;
    bool ended_ = false;
    bool endReported_ = false;
    qint64 officePid_ = 0;
    // Cleared by the destructor, so that a handler that releases the bridge
    // stops the dispatch loop that called it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::function<void(const SavedDocument&)> onSaved_;
    std::function<void()> onEnded_;
};

// The helper next to the given folders (the component's, the program's), or
// the one KY_WORD_OFFICE names; empty when there is none.
QString findOfficeHelper(const QStringList& folders);

}  // namespace ky::word
