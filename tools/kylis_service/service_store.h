#pragma once
// The reference service's store, one SQLite file through Qt SQL: sessions,
// report data by data kind and record ID (JSON text), templates (report
// templates as XML text, Word documents as base64 text) with their names and
// parent IDs, and what clients hand back: submitted reports and documents and
// server print jobs.

#include "platform/result.h"

#include <QString>

#include <optional>

namespace ky::lis {

struct StoredTemplate {
    QString id;
    QString name;
    QString parentId;
    QString format;  // template XML, or a Word document's base64
};

struct StoredDocument {
    QString id;
    QString recordId;
    QString kind;
    QString templateId;
    QString name;
    QString base64;
};

struct PrintJob {
    QString sessionId, recordId, kind, name, format, printer, pages;
    int copies = 1, colorMode = 0, printQuality = 0;
};

class ServiceStore {
public:
    ServiceStore();
    ~ServiceStore();
    ServiceStore(const ServiceStore&) = delete;
    ServiceStore& operator=(const ServiceStore&) = delete;

    // Opens (creating when missing) the database file and its tables.
    Status open(const QString& file);

    // A new session ID: 32 hexadecimal digits.
    Result<QString> addSession();
    Result<bool> hasSession(const QString& id);

    // Data kinds are stored in lower case; record IDs compare without regard to case.
    Status putReportData(const QString& kind, const QString& recordId, const QString& json);
    Result<std::optional<QString>> reportData(const QString& kind, const QString& recordId);

    Result<std::optional<StoredTemplate>> findTemplate(const QString& id);
    // Updates the template with that ID, or stores a new one (a new ID when
    // `id` is empty); the stored ID.
    Result<QString> saveTemplate(const QString& id, const QString& name, const QString& parentId,
                                 const QString& format);

    Result<QString> addDocument(const QString& sessionId, const StoredDocument& document);
    Result<std::optional<StoredDocument>> findDocument(const QString& id);
    // The ID of the record's latest submitted document, if any.
    Result<std::optional<QString>> latestDocument(const QString& kind, const QString& recordId);

    Status addSubmittedReport(const QString& sessionId, const QString& templateId, const QString& recordId,
                              const QString& kind, const QString& name, const QString& format);

    Result<qint64> addPrintJob(const PrintJob& job);
    Status finishPrintJob(qint64 id, bool printed, int pagesPrinted, const QString& message);

    // For tests and inspection: how many rows a table holds.
    Result<qint64> count(const QString& table);

private:
    QString connection_;
};

// The default database: kylis-service.sqlite in the user's data folder.
QString defaultDatabasePath();

}  // namespace ky::lis
