// The operations over a real store and a stand-in printer: what a server
// print hands the printer, how a failed print is answered and noted, and
// what depends on the printers there are and on the service's namespace.
#include "tools/kylis_service/report_service.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ky::lis {
namespace {

QString str(const char* utf8) { return QString::fromUtf8(utf8); }

// A ServerPrinter that reports the names in `names`, appends each request it gets to `printed` and
// answers every print with `outcome`. Tests change `outcome` or `names` before calling. The
// default 2 reaches the job row as the pages-printed column, so a passing print is noted as
// "printed/2/".
class StandInPrinter final : public ServerPrinter {
public:
    QStringList names{str("lab-1")};
    Result<int> outcome = 2;
    QList<ServerPrintRequest> printed;

    QStringList printerNames() override { return names; }
    Result<int> print(const ServerPrintRequest& request) override {
        printed.append(request);
        return outcome;
    }
};

const QString kTemplate = str("<Report><Pages/></Report>");

// Each test gets a fresh temporary folder and store, one session, and one record of kind "BDSY"
// with ID "R-1" whose JSON is "[]". Every print in these tests resolves to that record.
class ReportServiceTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(store.open(folder.filePath(str("store.sqlite"))).ok());
        session = store.addSession().value();
        ASSERT_TRUE(store.putReportData(str("BDSY"), str("R-1"), str("[]")).ok());
    }

    // Prepends the session ID so the operation is not refused for lack of one, and sends it in
    // "urn:lab" unless told otherwise. If handle returns a fault instead of an answer, the
    // expectation fails and an empty SoapAnswer comes back, so the caller's own checks still run.
    SoapAnswer answer(const QString& operation, QList<QPair<QString, QString>> parameters,
                      const QString& ns = str("urn:lab")) {
        parameters.prepend({str("strSessionID"), session});
        const auto handled = service.handle({operation, ns, parameters});
        EXPECT_TRUE(std::holds_alternative<SoapAnswer>(handled));
        return std::holds_alternative<SoapAnswer>(handled) ? std::get<SoapAnswer>(handled) : SoapAnswer{};
    }

    SoapAnswer print(QList<QPair<QString, QString>> extra) {
        // The record ID and kind are sent as "r-1" and "bdsy" while the store holds "BDSY" and
        // "R-1". The request reaching the printer with JSON "[]" therefore shows that both match
        // without regard to case. `extra` is appended after this list.
        QList<QPair<QString, QString>> parameters{{str("strRecordID"), str("r-1")},
                                                  {str("strDataType"), str("bdsy")},
                                                  {str("strRptName"), str("收费单")},
                                                  {str("strFormatXml"), kTemplate},
                                                  {str("strPrinterName"), str("lab-1")}};
        return answer(str("ServerPrintRPD"), parameters + extra);
    }

    // The print jobs' status, pages printed and message, in order.
    QStringList jobs() {
        QStringList rows;
        // A separate named connection reads the store's file directly, beside the store's own
        // connection.
        QSqlDatabase database = QSqlDatabase::addDatabase(str("QSQLITE"), str("jobs"));
        database.setDatabaseName(folder.filePath(str("store.sqlite")));
        if (database.open()) {
            QSqlQuery query(str("SELECT status, pages_printed, message FROM print_jobs ORDER BY id"), database);
            while (query.next())
                rows << query.value(0).toString() + u'/' + query.value(1).toString() + u'/' + query.value(2).toString();
        }
        // The handle must be released before removeDatabase, otherwise Qt reports the "jobs"
        // connection as still in use.
        database = QSqlDatabase();
        QSqlDatabase::removeDatabase(str("jobs"));
        return rows;
    }

    QTemporaryDir folder;
    ServiceStore store;
    StandInPrinter printer;
    ReportService service{store, printer, str("urn:lab")};
    QString session;
};

TEST_F(ReportServiceTest, ServerPrintHandsThePrinterTheRecordAndTheSettings) {
    const SoapAnswer done = print({{str("intCopies"), str("3")},
                                   {str("strPages"), str(" ")},
                                   {str("intColorMode"), str("1")},
                                   {str("intPrintQuality"), str("-4")}});
    EXPECT_TRUE(done.result) << done.error.toStdString();
    ASSERT_EQ(printer.printed.size(), 1);
    const ServerPrintRequest& request = printer.printed.front();
    EXPECT_EQ(request.json, str("[]"));
    EXPECT_EQ(request.templateXml, kTemplate);
    EXPECT_EQ(request.reportName, str("收费单"));
    EXPECT_EQ(request.printer, str("lab-1"));
    EXPECT_EQ(request.copies, 3);
    EXPECT_EQ(request.pages, str("ALL"));  // no page list: every page
    EXPECT_EQ(request.colorMode, 1);
    EXPECT_EQ(request.printQuality, -4);
    // One job row: status "printed", pages printed taken from the printer's outcome of 2, and an
    // empty message.
    EXPECT_EQ(jobs(), QStringList{str("printed/2/")});
}

TEST_F(ReportServiceTest, AFailedPrintIsAnsweredAndNoted) {
    printer.outcome = fail(str("the printer is out of paper"));
    const SoapAnswer refused = print({});
    EXPECT_FALSE(refused.result);
    EXPECT_EQ(refused.error, str("打印失败：the printer is out of paper"));
    // The noted job has 0 pages and the printer's own text as message, without the prefix the
    // answer adds.
    EXPECT_EQ(jobs(), QStringList{str("failed/0/the printer is out of paper")});
}

TEST_F(ReportServiceTest, SettingsOutsideTheirRangeAreRefusedBeforePrinting) {
    const struct {
        const char* name;
        const char* value;
        const char* error;
    } cases[] = {
        {"intCopies", "0", "打印份数无效：0"},
        {"intCopies", "1000", "打印份数无效：1000"},
        {"intCopies", "1.5", "打印份数无效：1.5"},
        {"intColorMode", "x", "颜色或打印质量参数无效"},
        {"intPrintQuality", "99999999999", "颜色或打印质量参数无效"},
    };
    // Each case holds all of print()'s parameters valid and adds one bad setting. 0 and 1000
    // copies are outside the accepted range, 1.5 is not a whole number, and 99999999999 does not
    // fit in an int.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const SoapAnswer refused = print({{str(c.name), str(c.value)}});
        EXPECT_FALSE(refused.result);
        EXPECT_EQ(refused.error, str(c.error));
    }
    // No printer call and no job row means the settings are checked before a job is written.
    EXPECT_TRUE(printer.printed.isEmpty());
    EXPECT_TRUE(jobs().isEmpty());
}

TEST_F(ReportServiceTest, PrintToServerIsOfferedOnlyWithPrinters) {
    ASSERT_TRUE(store.saveTemplate(str("T-1"), str("t"), QString(), kTemplate).ok());
    const SoapAnswer offered = answer(str("GetRPX"), {{str("strTemplateID"), str("T-1")}});
    // Fields in order: the template, whether server printing is offered, and the printer names
    // joined with '|'.
    EXPECT_EQ(offered.fields, (QList<QPair<QString, QString>>{{str("strFormatXml"), kTemplate},
                                                              {str("blnAllowPrintToServer"), str("true")},
                                                              {str("strSrvPrtNames"), str("lab-1")}}));
    printer.names = {str("lab-1"), str("lab 2")};
    EXPECT_EQ(answer(str("GetRPX"), {{str("strTemplateID"), str("T-1")}}).fields.last().second, str("lab-1|lab 2"));
    // With no printers the offer becomes "false" and the names field is empty, checked by position
    // 1 and 2.
    printer.names.clear();
    const SoapAnswer none = answer(str("GetRPX"), {{str("strTemplateID"), str("T-1")}});
    EXPECT_EQ(none.fields[1].second, str("false"));
    EXPECT_EQ(none.fields[2].second, QString());
}

TEST_F(ReportServiceTest, OperationsOfAnotherNamespaceAreFaults) {
    const auto handled = service.handle({str("GetRPX"), str("http://tempuri.org/"), {{str("strSessionID"), session}}});
    ASSERT_TRUE(std::holds_alternative<SoapFault>(handled));
    EXPECT_EQ(std::get<SoapFault>(handled).code, SoapFault::Code::Sender);
    EXPECT_TRUE(std::get<SoapFault>(handled).reason.contains(str("\"urn:lab\"")));
}

}  // namespace
}  // namespace ky::lis
