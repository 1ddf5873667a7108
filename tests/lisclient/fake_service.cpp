/*
 * A loopback HTTP or HTTPS server that plays a SOAP service for tests. Each socket's bytes are
 * buffered until a full request arrives; the request is recorded and then answered with the next
 * reply scripted for the operation named in its body. Tests queue replies with script(), point a
 * client at address(), and afterwards read the recorded traffic with requestsFor(). Replies can be
 * delayed or withheld entirely.
 */
#include "tests/lisclient/fake_service.h"

#include <QFile>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpSocket>
#include <QTimer>

#include <cstdio>

namespace ky::lisclient::test {

// The result text is inserted unescaped, while field texts are HTML-escaped; a null result omits
// the Result element. For operation "Ping", result "OK" and field ("Id", "a<b"), the body holds
// <t:PingResponse><t:PingResult>OK</t:PingResult><t:Id>a&lt;b</t:Id></t:PingResponse>.
QByteArray answerEnvelope(const QString& operation, const char* result,
                          const std::vector<std::pair<QString, QString>>& fields) {
    const auto escaped = [](const QString& text) { return text.toHtmlEscaped().toUtf8(); };
    QByteArray inner = "<t:" + operation.toUtf8() + "Response>";
    if (result) inner += "<t:" + operation.toUtf8() + "Result>" + result + "</t:" + operation.toUtf8() + "Result>";
    for (const auto& [name, text] : fields) inner += "<t:" + name.toUtf8() + ">" + escaped(text) + "</t:" + name.toUtf8() + ">";
    inner += "</t:" + operation.toUtf8() + "Response>";
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\" "
           "xmlns:t=\"http://tempuri.org/\"><soap:Body>" +
           inner + "</soap:Body></soap:Envelope>";
}

// Returns the text between the first <name> and the next </name> after it. A tag with attributes
// or a namespace prefix does not match and yields "<missing>".
QString parameterOf(const ReceivedRequest& request, const QString& name) {
    const QString body = QString::fromUtf8(request.body);
    const QString open = u'<' + name + u'>';
    const qsizetype begin = body.indexOf(open);
    if (begin < 0) return QStringLiteral("<missing>");
    const qsizetype end = body.indexOf(QStringLiteral("</") + name + u'>', begin);
    return body.mid(begin + open.size(), end - begin - open.size());
}

FakeService::FakeService() : server_(std::make_unique<QTcpServer>()) { listen(); }

// Certificate and EC private key are read as PEM; with peer verification off, clients connect
// without presenting certificates.
FakeService::FakeService(const QString& certificateFile, const QString& keyFile) : tls_(true) {
    auto server = std::make_unique<QSslServer>();
    QFile certificate(certificateFile), key(keyFile);
    certificate.open(QIODevice::ReadOnly);
    key.open(QIODevice::ReadOnly);
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(QSslCertificate(certificate.readAll(), QSsl::Pem));
    configuration.setPrivateKey(QSslKey(key.readAll(), QSsl::Ec, QSsl::Pem));
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    server->setSslConfiguration(configuration);
    server_ = std::move(server);
    listen();
}

void FakeService::listen() {
    // Port 0 lets the system pick a free port, which address() later reports.
    server_->listen(QHostAddress::LocalHost, 0);
    connect(server_.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket* socket = server_->nextPendingConnection()) {
            // Parenting the socket to the service ties its lifetime to the service.
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        }
    });
}

QString FakeService::address() const {
    return QStringLiteral("%1://127.0.0.1:%2/").arg(tls_ ? QStringLiteral("https") : QStringLiteral("http")).arg(server_->serverPort());
}

void FakeService::script(const QString& operation, std::vector<ScriptedReply> replies) {
    // Replaces any queue previously scripted for the same operation.
    script_[operation] = std::deque<ScriptedReply>(replies.begin(), replies.end());
}

std::vector<ReceivedRequest> FakeService::requestsFor(const QString& operation) const {
    std::vector<ReceivedRequest> found;
    for (const auto& request : requests_)
        if (request.operation == operation) found.push_back(request);
    return found;
}

void FakeService::serve(QTcpSocket* socket) {
    // The whole request is kept on the socket until its body is complete.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    socket->setProperty("buffer", buffer);
    // Until the blank line ending the headers has arrived, wait for more data.
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) return;
    const QByteArray head = buffer.left(headerEnd);
    // Case-insensitive and multiline, so the header matches on any line; without it the body is
    // taken as empty.
    static const QRegularExpression length(QStringLiteral("(?im)^content-length:\\s*(\\d+)"));
    const auto match = length.match(QString::fromLatin1(head));
    const qsizetype size = match.hasMatch() ? match.captured(1).toLongLong() : 0;
    // With headers ending at offset 100 and Content-Length 50, at least 154 bytes must be buffered
    // before serving.
    if (buffer.size() < headerEnd + 4 + size) return;
    socket->setProperty("buffer", QByteArray());

    ReceivedRequest request;
    request.requestLine = head.left(head.indexOf("\r\n"));
    request.headers = head.mid(head.indexOf("\r\n") + 2);
    request.body = buffer.mid(headerEnd + 4, size);
    // The operation is the first element name after <soap12:Body>, ending at a space or '>'. Any
    // other body prefix leaves the operation empty.
    const QByteArray marker = "<soap12:Body><";
    const qsizetype at = request.body.indexOf(marker);
    if (at >= 0) {
        const qsizetype nameStart = at + marker.size();
        qsizetype nameEnd = nameStart;
        while (nameEnd < request.body.size() && request.body[nameEnd] != ' ' && request.body[nameEnd] != '>') ++nameEnd;
        request.operation = QString::fromUtf8(request.body.mid(nameStart, nameEnd - nameStart));
    }
    requests_.push_back(request);

    ScriptedReply answer;
    auto scripted = script_.find(request.operation);
    if (scripted == script_.end() || scripted->second.empty()) {
        // Said aloud: a test that meets it has a request it did not expect.
        std::fprintf(stderr, "fake service: nothing scripted for \"%s\" (%s)\n", qUtf8Printable(request.operation),
                     request.requestLine.constData());
        answer.status = 404;
        answer.reason = "Not Found";
    } else {
        answer = scripted->second.front();
        // The last scripted reply is never popped, so it answers every later request for that
        // operation.
        if (scripted->second.size() > 1) scripted->second.pop_front();
    }
    // The socket stays open with no answer, which lets tests exercise client timeouts.
    if (answer.never) return;
    // The timer is parented to the socket, so it is dropped if the socket is destroyed first; the
    // answer is captured by value.
    if (answer.delayMs > 0) QTimer::singleShot(answer.delayMs, socket, [this, socket, answer] { reply(socket, answer); });
    else reply(socket, answer);
}

void FakeService::reply(QTcpSocket* socket, const ScriptedReply& answer) {
    // The response says Connection: close and the socket is then closed, so each connection serves
    // a single request.
    QByteArray response = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + answer.reason +
                          "\r\nContent-Type: application/soap+xml; charset=utf-8\r\nContent-Length: " +
                          QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n\r\n" + answer.body;
    socket->write(response);
    socket->disconnectFromHost();
}

}  // namespace ky::lisclient::test
