#pragma once
// A scripted report service for the client's tests: an HTTP server on the
// loopback that records each request and answers it as the test wrote, per
// operation (a list of answers, the last one repeated).

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <deque>
#include <memory>
#include <map>
#include <vector>

class QTcpSocket;

namespace ky::lisclient::test {

struct ScriptedReply {
    int status = 200;
    QByteArray reason = "OK";
    QByteArray body;
    bool never = false;  // keeps the connection and answers nothing
    int delayMs = 0;
};

struct ReceivedRequest {
    QByteArray requestLine;  // "POST /path HTTP/1.1"
    QByteArray headers;
    QByteArray body;
    QString operation;       // the element inside the envelope's body
};

// An answer envelope: operation + "Response" holding operation + "Result"
// (when `result` is not null) and the fields, in a prefixed namespace.
QByteArray answerEnvelope(const QString& operation, const char* result,
                          const std::vector<std::pair<QString, QString>>& fields = {});

// The text of a parameter element in an envelope the client sent.
QString parameterOf(const ReceivedRequest& request, const QString& name);

class FakeService final : public QObject {
    Q_OBJECT
public:
    // With TLS: HTTPS with the certificate and key of the given PEM files.
    FakeService();
    FakeService(const QString& certificateFile, const QString& keyFile);

    // "http://127.0.0.1:PORT/"
    QString address() const;
    void script(const QString& operation, std::vector<ScriptedReply> replies);

    const std::vector<ReceivedRequest>& requests() const { return requests_; }
    std::vector<ReceivedRequest> requestsFor(const QString& operation) const;

private:
    void serve(QTcpSocket* socket);
    void reply(QTcpSocket* socket, const ScriptedReply& answer);

    void listen();

    std::unique_ptr<QTcpServer> server_;
    bool tls_ = false;
    std::map<QString, std::deque<ScriptedReply>> script_;
    std::vector<ReceivedRequest> requests_;
};

}  // namespace ky::lisclient::test
