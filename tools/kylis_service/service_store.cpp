/*
 * Keeps the report service's records in one SQLite file, reached through a Qt SQL connection whose
 * name is unique to each ServiceStore. The constructor only picks that name. open() must run
 * first: it registers the connection, opens the file and creates any missing tables. Every later
 * method looks the connection up by name through run(), which prepares a statement, binds values
 * in order and executes it. Driver and statement errors come back as Failure values carrying the
 * database's text. Kinds are lowered before they are written or matched, and IDs in NOCASE columns
 * match without regard to case.
 */
#include "tools/kylis_service/service_store.h"

#include "platform/guid.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>

#include <atomic>
#include <initializer_list>

namespace ky::lis {

namespace {

// Each statement uses IF NOT EXISTS, so open() can run all of them against an existing file
// without touching its rows. The two INTEGER PRIMARY KEY tables alias the rowid, which is what
// addPrintJob reads back as the job's ID.
const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS sessions (id TEXT PRIMARY KEY COLLATE NOCASE, created TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS report_data (kind TEXT NOT NULL, record_id TEXT NOT NULL COLLATE NOCASE, "
    "json TEXT NOT NULL, updated TEXT NOT NULL, PRIMARY KEY (kind, record_id))",
    "CREATE TABLE IF NOT EXISTS templates (id TEXT PRIMARY KEY COLLATE NOCASE, name TEXT NOT NULL, "
    "parent_id TEXT NOT NULL, format TEXT NOT NULL, created TEXT NOT NULL, updated TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS submitted_documents (id TEXT PRIMARY KEY COLLATE NOCASE, session_id TEXT NOT NULL, "
    "record_id TEXT NOT NULL COLLATE NOCASE, kind TEXT NOT NULL, template_id TEXT NOT NULL, name TEXT NOT NULL, "
    "doc_base64 TEXT NOT NULL, submitted TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS submitted_reports (id INTEGER PRIMARY KEY, session_id TEXT NOT NULL, "
    "template_id TEXT NOT NULL, record_id TEXT NOT NULL, kind TEXT NOT NULL, name TEXT NOT NULL, "
    "format TEXT NOT NULL, submitted TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS print_jobs (id INTEGER PRIMARY KEY, session_id TEXT NOT NULL, "
    "record_id TEXT NOT NULL, kind TEXT NOT NULL, name TEXT NOT NULL, printer TEXT NOT NULL, copies INTEGER NOT NULL, "
    "pages TEXT NOT NULL, color_mode INTEGER NOT NULL, print_quality INTEGER NOT NULL, format TEXT NOT NULL, "
    "status TEXT NOT NULL, pages_printed INTEGER NOT NULL DEFAULT 0, message TEXT NOT NULL DEFAULT '', "
    "created TEXT NOT NULL)",
};

// UTC at whole seconds with a trailing Z, so text order matches time order; latestDocument sorts
// on this text and needs rowid to break ties within one second.
QString now() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODate); }

Failure sqlFailure(const QSqlError& error) { return fail(QStringLiteral("database: %1").arg(error.text())); }

// Runs one statement with its values bound in order.
Result<QSqlQuery> run(const QString& connection, const char* sql, std::initializer_list<QVariant> values = {}) {
    // The false argument means the connection is not opened here; if open() never ran, the handle
    // is invalid, prepare fails and the caller gets a Failure.
    QSqlQuery query(QSqlDatabase::database(connection, false));
    if (!query.prepare(QString::fromLatin1(sql))) return sqlFailure(query.lastError());
    // A null text would be stored as NULL; every text column holds text.
    for (const QVariant& value : values)
        query.addBindValue(value.typeId() == QMetaType::QString && value.toString().isNull() ? QVariant(u""_qs)
                                                                                             : value);
    if (!query.exec()) return sqlFailure(query.lastError());
    // The executed query is handed back so callers can step through its rows with next() or read
    // lastInsertId().
    return query;
}

// Shared by all stores, so the first store's connection is "kylis-store-0", the second's
// "kylis-store-1", and two stores never share a Qt connection.
std::atomic<int> connections{0};

}  // namespace

QString defaultDatabasePath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // writableLocation can be empty, for example without a usable home setup; then /home/u gives
    // /home/u/.local/share/kylis-service/kylis-service.sqlite.
    if (folder.isEmpty()) folder = QDir::homePath() + u"/.local/share"_qs;
    return folder + u"/kylis-service/kylis-service.sqlite"_qs;
}

ServiceStore::ServiceStore() : connection_(QStringLiteral("kylis-store-%1").arg(connections++)) {}

// The handle lives in its own block so it is destroyed before removeDatabase runs; Qt warns when a
// copy of the connection is still alive at removal. A store that was never opened has no
// registered connection and skips both steps.
ServiceStore::~ServiceStore() {
    {
        QSqlDatabase database = QSqlDatabase::database(connection_, false);
        if (database.isValid()) database.close();
    }
    if (QSqlDatabase::contains(connection_)) QSqlDatabase::removeDatabase(connection_);
}

Status ServiceStore::open(const QString& file) {
    // Checked before anything touches the disk, so a missing driver leaves no empty folder behind.
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        return fail(QStringLiteral("Qt's SQLite driver is not installed (Debian package libqt6sql6-sqlite)"));
    const QString folder = QFileInfo(file).absolutePath();
    // mkpath creates every missing parent and also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) return fail(QStringLiteral("cannot create the folder %1").arg(folder));
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    database.setDatabaseName(file);
    // Another command may write while the service runs.
    database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!database.open())
        return fail(QStringLiteral("cannot open the database %1: %2").arg(file, database.lastError().text()));
    // Tables are created in kSchema order; the first failure stops the loop and leaves the earlier
    // tables in place.
    for (const char* statement : kSchema)
        if (auto created = run(connection_, statement); !created) return fail(created.error());
    return {};
}

Result<QString> ServiceStore::addSession() {
    // The compact form is used here, while templates and documents take Guid's toString() form.
    const QString id = Guid::create().toCompactString();
    if (auto added = run(connection_, "INSERT INTO sessions (id, created) VALUES (?, ?)", {id, now()}); !added)
        return fail(added.error());
    return id;
}

Result<bool> ServiceStore::hasSession(const QString& id) {
    auto query = run(connection_, "SELECT 1 FROM sessions WHERE id = ?", {id});
    if (!query) return fail(query.error());
    // next() is true when a row matched, so a missing session is false rather than a Failure.
    return query->next();
}

// One row per kind and record: put("Lab", "A1", x) then put("lab", "a1", y) leaves a single row
// holding y, because the kind is lowered and record_id is NOCASE.
Status ServiceStore::putReportData(const QString& kind, const QString& recordId, const QString& json) {
    auto stored = run(connection_,
                      "INSERT INTO report_data (kind, record_id, json, updated) VALUES (?, ?, ?, ?) "
                      "ON CONFLICT (kind, record_id) DO UPDATE SET json = excluded.json, updated = excluded.updated",
                      {kind.toLower(), recordId, json, now()});
    if (!stored) return fail(stored.error());
    return {};
}

Result<std::optional<QString>> ServiceStore::reportData(const QString& kind, const QString& recordId) {
    auto query =
        run(connection_, "SELECT json FROM report_data WHERE kind = ? AND record_id = ?", {kind.toLower(), recordId});
    if (!query) return fail(query.error());
    // An empty optional means no data is stored for that record; a Failure means the lookup itself
    // failed.
    if (!query->next()) return std::optional<QString>();
    return std::optional<QString>(query->value(0).toString());
}

Result<std::optional<StoredTemplate>> ServiceStore::findTemplate(const QString& id) {
    auto query = run(connection_, "SELECT id, name, parent_id, format FROM templates WHERE id = ?", {id});
    if (!query) return fail(query.error());
    if (!query->next()) return std::optional<StoredTemplate>();
    return std::optional<StoredTemplate>(StoredTemplate{query->value(0).toString(), query->value(1).toString(),
                                                        query->value(2).toString(), query->value(3).toString()});
}

Result<QString> ServiceStore::saveTemplate(const QString& id, const QString& name, const QString& parentId,
                                           const QString& format) {
    // An empty ID gets a fresh GUID; any other ID is used as given, whether or not a row exists
    // for it.
    const QString stored = id.isEmpty() ? Guid::create().toString() : id;
    const QString time = now();
    // created is written only on insert, because the conflict branch does not set it, so an update
    // keeps the first creation time.
    auto saved = run(connection_,
                     "INSERT INTO templates (id, name, parent_id, format, created, updated) VALUES (?, ?, ?, ?, ?, ?) "
                     "ON CONFLICT (id) DO UPDATE SET name = excluded.name, parent_id = excluded.parent_id, "
                     "format = excluded.format, updated = excluded.updated",
                     {stored, name, parentId, format, time, time});
    if (!saved) return fail(saved.error());
    // An update keeps the ID as it was first stored.
    auto found = findTemplate(stored);
    if (!found) return fail(found.error());
    // Because id is NOCASE, saving "abc" over a stored "ABC" returns "ABC". The stored value is
    // only the answer when the row cannot be read back.
    return found.value() ? found.value()->id : stored;
}

Result<QString> ServiceStore::addDocument(const QString& sessionId, const StoredDocument& document) {
    // Every call makes a new row, so handing in the same record twice keeps both documents.
    const QString id = Guid::create().toString();
    auto added = run(connection_,
                     "INSERT INTO submitted_documents (id, session_id, record_id, kind, template_id, name, doc_base64, "
                     "submitted) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                     {id, sessionId, document.recordId, document.kind.toLower(), document.templateId, document.name,
                      document.base64, now()});
    if (!added) return fail(added.error());
    return id;
}

Result<std::optional<StoredDocument>> ServiceStore::findDocument(const QString& id) {
    auto query =
        run(connection_,
            "SELECT id, record_id, kind, template_id, name, doc_base64 FROM submitted_documents WHERE id = ?", {id});
    if (!query) return fail(query.error());
    if (!query->next()) return std::optional<StoredDocument>();
    return std::optional<StoredDocument>(StoredDocument{query->value(0).toString(), query->value(1).toString(),
                                                        query->value(2).toString(), query->value(3).toString(),
                                                        query->value(4).toString(), query->value(5).toString()});
}

Result<std::optional<QString>> ServiceStore::latestDocument(const QString& kind, const QString& recordId) {
    // Submitted text ties for two documents within one second; rowid DESC then picks the later
    // insert.
    auto query =
        run(connection_,
            "SELECT id FROM submitted_documents WHERE kind = ? AND record_id = ? ORDER BY submitted DESC, rowid DESC "
            "LIMIT 1",
            {kind.toLower(), recordId});
    if (!query) return fail(query.error());
    if (!query->next()) return std::optional<QString>();
    return std::optional<QString>(query->value(0).toString());
}

Status ServiceStore::addSubmittedReport(const QString& sessionId, const QString& templateId, const QString& recordId,
                                        const QString& kind, const QString& name, const QString& format) {
    // No key but the rowid, so each call adds a row, including repeats.
    auto added =
        run(connection_,
            "INSERT INTO submitted_reports (session_id, template_id, record_id, kind, name, format, submitted) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)",
            {sessionId, templateId, recordId, kind.toLower(), name, format, now()});
    if (!added) return fail(added.error());
    return {};
}

Result<qint64> ServiceStore::addPrintJob(const PrintJob& job) {
    // A job starts as 'printing' with pages_printed 0 and an empty message from the column
    // defaults. The returned ID is what finishPrintJob takes when the outcome is known.
    auto added = run(connection_,
                     "INSERT INTO print_jobs (session_id, record_id, kind, name, printer, copies, pages, color_mode, "
                     "print_quality, format, status, created) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'printing', ?)",
                     {job.sessionId, job.recordId, job.kind.toLower(), job.name, job.printer, job.copies, job.pages,
                      job.colorMode, job.printQuality, job.format, now()});
    if (!added) return fail(added.error());
    return added->lastInsertId().toLongLong();
}

Status ServiceStore::finishPrintJob(qint64 id, bool printed, int pagesPrinted, const QString& message) {
    // An ID that matches no job updates no rows, and the call still succeeds.
    auto done = run(connection_, "UPDATE print_jobs SET status = ?, pages_printed = ?, message = ? WHERE id = ?",
                    {printed ? u"printed"_qs : u"failed"_qs, pagesPrinted, message, id});
    if (!done) return fail(done.error());
    return {};
}

Result<qint64> ServiceStore::count(const QString& table) {
    static const QStringList tables{u"sessions"_qs,          u"report_data"_qs,
                                    u"templates"_qs,         u"submitted_documents"_qs,
                                    u"submitted_reports"_qs, u"print_jobs"_qs};
    // A table name cannot be a bound value, so only the six known names are allowed into the
    // concatenated SQL.
    if (!tables.contains(table)) return fail(QStringLiteral("no table %1").arg(table));
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) || !query.next())
        return sqlFailure(query.lastError());
    return query.value(0).toLongLong();
}

}  // namespace ky::lis
