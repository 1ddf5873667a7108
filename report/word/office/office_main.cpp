// kyword-office: the office side of the report object's Word bridge. It
// starts the office and drives it through UNO, so that the office's runtime
// libraries never load into the report's own process. Requests come one per
// line on standard input, replies and events go out one per line on standard
// output (report/word/word_protocol.h). Standard input closing ends the office.
//
//   kyword-office --program DIR --profile DIR [--visible] [--start-seconds N]

#include "report/word/office/office_session.h"
#include "report/word/word_protocol.h"

#include <QJsonArray>
#include <QStringList>

#include <com/sun/star/uno/Exception.hpp>

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

using ky::word::OfficeSession;

// Held for each whole line, so output from more than one thread never interleaves within a reply
// or event.
std::mutex outputLock;

void send(const QJsonObject& message) {
    const QByteArray line = ky::word::encodeLine(message);
    std::lock_guard lock(outputLock);
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fflush(stdout);
}

// Work for the one thread that talks to the office.
class WorkQueue {
public:
    void post(std::function<void()> work) {
        {
            std::lock_guard lock(lock_);
            items_.push_back(std::move(work));
        }
        ready_.notify_one();
    }
    // Blocks until work is queued; items run in the order they were posted.
    std::function<void()> take() {
        std::unique_lock lock(lock_);
        ready_.wait(lock, [this] { return !items_.empty(); });
        auto work = std::move(items_.front());
        items_.pop_front();
        return work;
    }

private:
    std::mutex lock_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> items_;
};

// Runs as queued work, so no other queued item interleaves with the shutdown.
[[noreturn]] void finish(OfficeSession& session) {
    session.quit();
    // _exit skips stdio flushing, so the last reply must be flushed here.
    std::fflush(stdout);
    // The UNO bridge's threads are not joined at exit; nothing is left to save.
    _exit(0);
}

void handle(OfficeSession& session, const QByteArray& line) {
    const auto request = ky::word::decodeLine(line);
    // A line that does not decode gets no reply.
    if (!request) return;
    const QJsonValue id = request->value(QStringLiteral("id"));
    const QString operation = request->value(QStringLiteral("op")).toString();
    // The reply echoes the request's id, whatever its type; a failure replaces the whole reply
    // with ok false and the error text.
    QJsonObject reply{{QStringLiteral("id"), id}, {QStringLiteral("ok"), true}};
    try {
        namespace op = ky::word::op;
        if (operation == QLatin1String(op::open)) {
            std::vector<std::pair<QString, QString>> replacements;
            for (const QJsonValue pair : request->value(QStringLiteral("replace")).toArray())
                replacements.emplace_back(pair.toArray().at(0).toString(), pair.toArray().at(1).toString());
            reply[QStringLiteral("name")] = session.open(request->value(QStringLiteral("path")).toString(), replacements);
            reply[QStringLiteral("pid")] = static_cast<qint64>(session.officePid());
        } else if (operation == QLatin1String(op::activate)) {
            session.activate();
        } else if (operation == QLatin1String(op::save)) {
            session.saveAsUser();
        } else if (operation == QLatin1String(op::close)) {
            session.closeDocument();
        } else if (operation == QLatin1String(op::text)) {
            reply[QStringLiteral("text")] = session.documentText(request->value(QStringLiteral("path")).toString());
        } else if (operation == QLatin1String(op::quit)) {
            // quit must reply before finish, which ends the process and never returns.
            send(reply);
            finish(session);
        } else {
            // Unknown operations reach the same error reply as a failing office call.
            throw ky::word::OfficeError{QStringLiteral("unknown operation ") + operation};
        }
    } catch (const ky::word::OfficeError& error) {
        reply = {{QStringLiteral("id"), id}, {QStringLiteral("ok"), false}, {QStringLiteral("error"), error.text}};
    } catch (const css::uno::Exception& error) {
        reply = {{QStringLiteral("id"), id},
                 {QStringLiteral("ok"), false},
                 {QStringLiteral("error"),
                  QStringLiteral("LibreOffice: ") +
                      QString(reinterpret_cast<const QChar*>(error.Message.getStr()), error.Message.getLength())}};
    } catch (const std::exception& error) {
        reply = {{QStringLiteral("id"), id},
                 {QStringLiteral("ok"), false},
                 {QStringLiteral("error"), QString::fromLocal8Bit(error.what())}};
    }
    send(reply);
}

}  // namespace

int main(int argc, char** argv) {
    ky::word::OfficeSettings settings;
    // Used when --program is not given.
    settings.programFolder = QStringLiteral("/usr/lib/libreoffice/program");
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A value flag given last, with nothing after it, falls through to the unknown-argument
        // exit.
        const bool hasValue = i + 1 < argc;
        if (arg == "--program" && hasValue) settings.programFolder = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--profile" && hasValue) settings.profileFolder = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--start-seconds" && hasValue) settings.startLimit = std::chrono::seconds(std::stoi(argv[++i]));
        else if (arg == "--visible") settings.headless = false;
        else {
            std::fprintf(stderr, "kyword-office: unknown argument %s\n", arg.c_str());
            return 2;
        }
    }
    if (settings.profileFolder.isEmpty()) {
        std::fprintf(stderr, "kyword-office: --profile is required\n");
        return 2;
    }

    WorkQueue queue;
    // The session's events go out through send, and work it posts from its own threads joins the
    // same queue as requests, so all session calls run on the main thread in arrival order.
    OfficeSession session(settings, send, [&queue](std::function<void()> work) { queue.post(std::move(work)); });
    // The reader thread only queues work; it never touches the session itself.
    std::thread([&queue, &session] {
        std::string line;
        while (std::getline(std::cin, line)) {
            QByteArray bytes = QByteArray::fromStdString(line);
            // The line is copied into the closure, since the loop reuses its buffer.
            queue.post([&session, bytes] { handle(session, bytes); });
        }
        // End of input queues finish behind every request already read, so those requests still
        // get replies.
        queue.post([&session] { finish(session); });
    }).detach();
    // The main thread is the only one that runs queued work.
    for (;;) queue.take()();
}
