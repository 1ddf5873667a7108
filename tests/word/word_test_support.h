#pragma once
// What the Word tests share: the report's data, a temporary application
// folder and an event sink that notes what the report object raised.

#include "report/api/rpd.h"

#include <QTemporaryDir>

#include <optional>

namespace ky::wordtest {

// One main row: texts, a number, booleans, an empty text and a picture.
inline const char16_t kLabData[] =
    uR"([{"K":"main","P":"","D":"检验","U":"","L":"","F":"","R":[{"Name":"张三","Sex":"男","Urgent":true,)"
    uR"("Recheck":false,"Remark":"","Photo":"base64:AAECAw==","Item":"白细胞","Result":5.2,)"
    uR"("Hospital":"第一医院","Reporter":"李四"}]}])";

struct Saved {
    QString name;
    std::int16_t pages = 0;
    QString base64;
    bool isOk = false;
};

class RecordingSink final : public IRPDEvents {
public:
    void FormOpenFinished() override { ++opened; }
    void Quit() override { ++quits; }
    void SaveWordDoc(QString& ReportName, std::int16_t& intPageCount, QString& strDocBase64, bool& isOk) override {
        saves.push_back({ReportName, intPageCount, strDocBase64, isOk});
    }
    int opened = 0;
    int quits = 0;
    std::vector<Saved> saves;
};

}  // namespace ky::wordtest
