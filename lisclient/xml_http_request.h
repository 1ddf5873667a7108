#pragma once
// One POST to the report service, with the ready states, status and body the
// client's handlers read. Every request is bounded: no answer within the
// answer limit (or no connection within the connect limit) aborts it, and it
// ends as a failure with status 0 and the text "请求超时".

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>

class QNetworkAccessManager;
class QNetworkReply;

namespace ky::lisclient {

inline constexpr char16_t kTimeoutText[] = u"请求超时";
inline constexpr char16_t kTooLargeText[] = u"应答过大";
// Answers larger than this are refused rather than held in memory.
inline constexpr qint64 kMaxAnswerBytes = qint64{256} << 20;

struct RequestLimits {
    std::chrono::milliseconds answer{60000};
    std::chrono::milliseconds connect{10000};
};

// KY_LIS_TIMEOUT_S (seconds, fractions allowed) or 60 s; the connect limit
// is 10 s, or the answer limit when that is shorter.
RequestLimits requestLimitsFromEnvironment();

class XmlHttpRequest final : public QObject {
    Q_OBJECT
public:
    enum ReadyState { unsent = 0, opened = 1, done = 4 };

    explicit XmlHttpRequest(QNetworkAccessManager& network, QObject* parent = nullptr);
    ~XmlHttpRequest() override;

    int readyState() const { return state_; }
    bool isAsync() const { return async_; }
    // Set once done: the HTTP status (0 when there was no HTTP answer), its
    // reason phrase (or what went wrong), and the body.
    int status() const { return status_; }
    const QString& statusText() const { return statusText_; }
    const QByteArray& responseBody() const { return body_; }
    // The body is no longer needed (its handler has read it).
    void releaseBody() { body_ = QByteArray(); }

    void open(const QString& url, bool async);
    // POST with the SOAP 1.2 content type, HTTP/1.1 only.
    void send(const QByteArray& body, RequestLimits limits);
    // Stops the request without raising readyStateChange.
    void abort();

Q_SIGNALS:
    // Ready state 4 reached, for the completion handler.
    void readyStateChange();
    // Ready state 4 reached, even by abort(): for waits.
    void settled();

private:
    void finish();
    void expire();

    QNetworkAccessManager& network_;
    QPointer<QNetworkReply> reply_;
    QString url_;
    bool async_ = false;
    int state_ = unsent;
    int status_ = 0;
    QString statusText_;
    QByteArray body_;
    QTimer answerTimer_;
    QTimer connectTimer_;
    bool expired_ = false;
    bool tooLarge_ = false;
    bool silent_ = false;
};

// Lets events run until the request is done; the request's own limits bound
// the wait. False when the wait ended otherwise (the program is ending).
bool waitForAnswer(XmlHttpRequest& request);

}  // namespace ky::lisclient
