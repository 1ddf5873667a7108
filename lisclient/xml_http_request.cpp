/*
 * Runs one SOAP POST over QNetworkAccessManager and reports it through ready states. send starts
 * two single-shot timers beside the reply. The first sign of progress stops the connect timer, but
 * only finish stops the answer timer. Either timer, or an answer past kMaxAnswerBytes, aborts the
 * reply, and finish then records status 0 with the reason. finish emits settled, and also
 * readyStateChange unless abort or the destructor silenced the request; waitForAnswer runs an
 * event loop until settled.
 */
#include "lisclient/xml_http_request.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <algorithm>

namespace ky::lisclient {

using namespace std::chrono_literals;

RequestLimits requestLimitsFromEnvironment() {
    RequestLimits limits;
    bool ok = false;
    const double seconds = qEnvironmentVariable("KY_LIS_TIMEOUT_S").toDouble(&ok);
    // A value that fails to parse, is zero or less, or exceeds a day keeps the 60 s default: "2.5"
    // gives 2500 ms, and "0.0001" rounds to 0, which is raised to 1 ms.
    if (ok && seconds > 0 && seconds <= 24 * 3600)
        limits.answer = std::chrono::milliseconds(std::max<qint64>(1, static_cast<qint64>(seconds * 1000)));
    // With KY_LIS_TIMEOUT_S=3 the connect limit drops from 10 s to 3 s, so it never outlasts the
    // answer limit.
    limits.connect = std::min(limits.connect, limits.answer);
    return limits;
}

XmlHttpRequest::XmlHttpRequest(QNetworkAccessManager& network, QObject* parent) : QObject(parent), network_(network) {
    answerTimer_.setSingleShot(true);
    connectTimer_.setSingleShot(true);
    connect(&answerTimer_, &QTimer::timeout, this, &XmlHttpRequest::expire);
    connect(&connectTimer_, &QTimer::timeout, this, &XmlHttpRequest::expire);
}

XmlHttpRequest::~XmlHttpRequest() {
    // Silenced first, and the reply is disconnected before its abort, so finish does not run and
    // no handler hears of this request.
    silent_ = true;
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
    }
}

void XmlHttpRequest::open(const QString& url, bool async) {
    url_ = url;
    async_ = async;
    // Only records the URL and the mode; nothing goes out until send.
    state_ = opened;
}

void XmlHttpRequest::send(const QByteArray& body, RequestLimits limits) {
    QNetworkRequest request{QUrl(url_)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/soap+xml; charset=utf-8"));
    // Some SOAP servers refuse an HTTP/2 upgrade.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // reply_ is a QPointer, so a reply deleted elsewhere reads as null in expire and finish.
    reply_ = network_.post(request, body);
    QNetworkReply* reply = reply_;
    // Any of these signals shows the connection is up, so they stop the connect limit but not the
    // answer limit.
    const auto connected = [this] { connectTimer_.stop(); };
    connect(reply, &QNetworkReply::requestSent, this, connected);
    connect(reply, &QNetworkReply::encrypted, this, connected);
    connect(reply, &QNetworkReply::metaDataChanged, this, connected);
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64) {
        if (sent > 0) connectTimer_.stop();
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64) {
        connectTimer_.stop();
        // tooLarge_ lets the abort happen once, past 256 MiB, and makes finish report the size
        // rather than the aborted reply's error.
        if (received > kMaxAnswerBytes && !tooLarge_) {
            tooLarge_ = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, &XmlHttpRequest::finish);
    answerTimer_.start(limits.answer);
    connectTimer_.start(limits.connect);
}

void XmlHttpRequest::expire() {
    // A timer that fires after finish, or after the reply is gone, does nothing.
    if (state_ == done || !reply_) return;
    expired_ = true;
    reply_->abort();  // finish() follows
}

void XmlHttpRequest::abort() {
    if (state_ == done) return;
    silent_ = true;
    if (reply_) reply_->abort();
    if (state_ != done) {  // never sent, or abort() did not finish it
        state_ = done;
        // settled is still emitted so that a waitForAnswer loop ends; readyStateChange is not.
        Q_EMIT settled();
    }
}

void XmlHttpRequest::finish() {
    if (state_ == done || !reply_) return;
    answerTimer_.stop();
    connectTimer_.stop();
    QNetworkReply* reply = reply_;
    // Clearing reply_ first makes a second finished signal or a late timer return early.
    reply_.clear();
    const QVariant code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A timeout is reported before the size limit, and both before any HTTP status; only a real
    // HTTP answer keeps its body.
    if (expired_) {
        status_ = 0;
        statusText_ = QString::fromUtf16(kTimeoutText);
    } else if (tooLarge_) {
        status_ = 0;
        statusText_ = QString::fromUtf16(kTooLargeText);
    } else if (code.isValid()) {
        status_ = code.toInt();
        statusText_ = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        body_ = reply->readAll();
    } else {
        status_ = 0;
        // With no HTTP status at all, such as a refused connection, status is 0 and the text is
        // Qt's error string.
        statusText_ = reply->errorString();
    }
    reply->disconnect(this);
    reply->deleteLater();
    state_ = done;
    Q_EMIT settled();
    // A silenced request skips this signal, so no handler sees a request that was aborted on
    // purpose.
    if (!silent_) Q_EMIT readyStateChange();
}

bool waitForAnswer(XmlHttpRequest& request) {
    if (request.readyState() == XmlHttpRequest::done) return true;
    // An unsent request would never settle, so no loop is started for it.
    if (request.readyState() == XmlHttpRequest::unsent) return false;
    QEventLoop loop;
    QObject::connect(&request, &XmlHttpRequest::settled, &loop, &QEventLoop::quit);
    // Other events, including other requests' completions, run during the wait.
    loop.exec();
    return request.readyState() == XmlHttpRequest::done;
}

}  // namespace ky::lisclient
