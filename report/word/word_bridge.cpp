/*
 * Drives the kyword-office helper with one JSON object per line on its standard input and output.
 * The helper is started on the first request. `call` stamps each request with an increasing id and
 * reads output in short blocking waits, without the event loop, until the reply with that id
 * arrives. `readLines` sorts incoming lines into replies and events. Events are dispatched from
 * the process's signals only while no call waits; otherwise a zero timer dispatches them later.
 * `ended_` latches when the helper finishes, times out or reports closed/ended, and `onEnded_`
 * then fires once.
 */
#include "report/word/word_bridge.h"

#include "report/word/word_protocol.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QTimer>

namespace ky::word {

// When KY_WORD_OFFICE is set it alone decides: a path that is not executable gives an empty result
// rather than a search of the folders.
QString findOfficeHelper(const QStringList& folders) {
    const QString named = qEnvironmentVariable("KY_WORD_OFFICE");
    if (!named.isEmpty()) return QFileInfo(named).isExecutable() ? named : QString();
    for (const QString& folder : folders) {
        const QString path = folder + QStringLiteral("/kyword-office");
        // Folders are tried in order and the first executable helper wins; an empty folder is
        // skipped, since it would yield "/kyword-office".
        if (!folder.isEmpty() && QFileInfo(path).isExecutable()) return path;
    }
    return {};
}

WordBridge::WordBridge(BridgeSettings settings) : settings_(std::move(settings)) {}

WordBridge::~WordBridge() {
    *alive_ = false;
    if (!process_) return;
    QProcess* process = process_;
    // Drops the lambdas that capture `this`, so no signal reaches the bridge once it is gone.
    process->disconnect();
    if (process->state() != QProcess::NotRunning) {
        process->write(encodeLine({{QStringLiteral("id"), 0}, {QStringLiteral("op"), QLatin1String(op::quit)}}));
        process->closeWriteChannel();
    }
    // `dispatching_` above zero means a handler is deleting the bridge from inside the process's
    // own signal. Deleting the QProcess synchronously would destroy the sender mid-emission, so it
    // is left to deleteLater.
    if (dispatching_ > 0) {
        // Released from one of its own handlers, inside the process's signal:
        // the process goes once control is back in the event loop. Without
        // our input the helper ends the office by itself.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        QTimer::singleShot(15000, process, [process] { process->kill(); });
        return;
    }
    // Otherwise the helper gets 15 s to act on the quit request, then is killed and given 2 s
    // more.
    if (process->state() != QProcess::NotRunning && !process->waitForFinished(15000)) {
        process->kill();
        process->waitForFinished(2000);
    }
    delete process;
    // The profile is this bridge's alone; the office no longer holds it.
    if (!settings_.profileFolder.isEmpty()) QDir(settings_.profileFolder).removeRecursively();
}

Status WordBridge::start() {
    // Once ended the bridge refuses for good; it never starts a second helper.
    if (ended_) return fail(QStringLiteral("LibreOffice 已经退出"));
    if (process_) return {};
    if (settings_.profileFolder.isEmpty()) return fail(QStringLiteral("no profile folder for the office"));
    if (settings_.helperPath.isEmpty())
        return fail(QStringLiteral("没有安装 LibreOffice 的连接程序 kyword-office，无法打开Word文档"));
    process_ = new QProcess;
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments{QStringLiteral("--profile"), settings_.profileFolder, QStringLiteral("--start-seconds"),
                          QString::number(settings_.startSeconds)};
    if (!settings_.programFolder.isEmpty()) arguments << QStringLiteral("--program") << settings_.programFolder;
    if (!settings_.headless) arguments << QStringLiteral("--visible");
    QObject::connect(process_, &QProcess::readyReadStandardOutput, process_, [this] {
        readLines();
        // While a call is waiting, that call reads the output itself and events stay queued until
        // it returns.
        if (waiting_ == 0) dispatchEvents();
    });
    QObject::connect(process_, &QProcess::finished, process_, [this] {
        readLines();
        ended_ = true;
        if (waiting_ == 0) dispatchEvents();
    });
    process_->start(settings_.helperPath, arguments);
    // A helper that fails to start latches `ended_`, so later requests fail at once.
    if (!process_->waitForStarted(10000)) {
        ended_ = true;
        return fail(QStringLiteral("无法启动 %1: %2").arg(settings_.helperPath, process_->errorString()));
    }
    return {};
}

void WordBridge::readLines() {
    if (!process_) return;
    buffer_ += process_->readAllStandardOutput();
    // A trailing partial line stays in `buffer_` until its newline arrives: "a\nb" yields "a" and
    // keeps "b". Lines that fail to decode are dropped.
    for (qsizetype end = buffer_.indexOf('\n'); end >= 0; end = buffer_.indexOf('\n')) {
        const QByteArray line = buffer_.left(end);
        buffer_.remove(0, end + 1);
        const auto message = decodeLine(line);
        if (!message) continue;
        if (message->contains(QStringLiteral("event"))) events_.push_back(*message);
        else replies_.push_back(*message);
    }
}

Result<QJsonObject> WordBridge::call(QJsonObject request, int seconds) {
    if (Status started = start(); !started) return fail(started.error());
    const int id = nextId_++;
    request[QStringLiteral("id")] = id;
    // Raising `waiting_` keeps the signal handlers from dispatching events in the middle of this
    // request.
    ++waiting_;
    process_->write(encodeLine(request));
    const QDeadlineTimer deadline{std::chrono::seconds(seconds)};
    std::optional<QJsonObject> reply;
    while (!reply) {
        for (auto it = replies_.begin(); it != replies_.end(); ++it) {
            // Replies with other ids stay queued for their own callers.
            if (it->value(QStringLiteral("id")).toInt() != id) continue;
            reply = *it;
            replies_.erase(it);
            break;
        }
        if (reply) break;
        if (process_->state() == QProcess::NotRunning || deadline.hasExpired()) break;
        // Each wait lasts at most 250 ms, so a dead helper or an expired deadline is noticed
        // quickly; 60 seconds is at most about 240 slices.
        process_->waitForReadyRead(static_cast<int>(std::min<qint64>(deadline.remainingTime(), 250)));
        readLines();
    }
    --waiting_;
    // The timer's context is the process, which can outlive the bridge through the destructor's
    // deleteLater path; the shared `alive` flag makes the timer do nothing then.
    if (!events_.empty())
        QTimer::singleShot(0, process_, [this, alive = alive_] {
            if (*alive) dispatchEvents();
        });
    if (!reply) {
        // An office that does not answer within the bound is given up: the
        // bridge ends as if the office had gone.
        const bool gone = process_->state() == QProcess::NotRunning;
        process_->kill();
        ended_ = true;
        QTimer::singleShot(0, process_, [this, alive = alive_] {
            if (*alive) dispatchEvents();
        });
        return fail(gone ? QStringLiteral("LibreOffice 的连接程序意外退出")
                         : QStringLiteral("LibreOffice 在 %1 秒内没有响应").arg(seconds));
    }
    if (!reply->value(QStringLiteral("ok")).toBool()) return fail(reply->value(QStringLiteral("error")).toString());
    return *reply;
}

void WordBridge::dispatchEvents() {
    // A local copy keeps the flag readable even if a handler deletes the bridge; the loop then
    // stops without touching members.
    const std::shared_ptr<bool> alive = alive_;
    ++dispatching_;
    while (*alive && !events_.empty()) {
        const QJsonObject event = events_.front();
        events_.pop_front();
        const QString kind = event.value(QStringLiteral("event")).toString();
        if (kind == QLatin1String(ev::saved)) {
            if (onSaved_) {
                onSaved_(SavedDocument{event.value(QStringLiteral("path")).toString(),
                                       event.value(QStringLiteral("pages")).toInt(),
                                       event.value(QStringLiteral("name")).toString(),
                                       event.value(QStringLiteral("next")).toString()});
            }
        } else if (kind == QLatin1String(ev::closed) || kind == QLatin1String(ev::ended)) {
            // Any other event kind is ignored.
            ended_ = true;
        }
    }
    // `endReported_` makes the ended handler fire at most once, whichever path set `ended_`.
    if (*alive && ended_ && !endReported_) {
        endReported_ = true;
        if (onEnded_) onEnded_();
    }
    // When the bridge was released inside a handler its members are gone, so the counter is left
    // alone.
    if (*alive) --dispatching_;
}

Result<QString> WordBridge::open(const QString& path, const std::vector<std::pair<QString, QString>>& replacements) {
    QJsonArray pairs;
    for (const auto& [search, text] : replacements) pairs.append(QJsonArray{search, text});
    // The office may be started by this request, so its bound adds the start time: 60 + 60 gives
    // 120 seconds.
    const auto reply = call({{QStringLiteral("op"), QLatin1String(op::open)},
                             {QStringLiteral("path"), path},
                             {QStringLiteral("replace"), pairs}},
                            settings_.startSeconds + settings_.callSeconds);
    if (!reply) return fail(reply.error());
    // The office's pid is taken from each successful open's reply.
    officePid_ = reply->value(QStringLiteral("pid")).toInteger();
    return reply->value(QStringLiteral("name")).toString();
}

Status WordBridge::activate() {
    const auto reply = call({{QStringLiteral("op"), QLatin1String(op::activate)}}, settings_.callSeconds);
    return reply ? Status() : fail(reply.error());
}

Status WordBridge::saveAsUser() {
    const auto reply = call({{QStringLiteral("op"), QLatin1String(op::save)}}, settings_.callSeconds);
    return reply ? Status() : fail(reply.error());
}

Status WordBridge::closeDocument() {
    const auto reply = call({{QStringLiteral("op"), QLatin1String(op::close)}}, settings_.callSeconds);
    return reply ? Status() : fail(reply.error());
}

Result<QString> WordBridge::documentText(const QString& path) {
    // A text read may also start the office, hence the same combined bound as `open`.
    const auto reply = call({{QStringLiteral("op"), QLatin1String(op::text)}, {QStringLiteral("path"), path}},
                            settings_.startSeconds + settings_.callSeconds);
    if (!reply) return fail(reply.error());
    return reply->value(QStringLiteral("text")).toString();
}

}  // namespace ky::word
