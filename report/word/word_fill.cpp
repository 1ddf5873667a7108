/*
 * Turns a report's field list into Word placeholder replacements. Each ';'-separated name is
 * looked up in the record sets through ReportData, and the value in that record set's current row
 * becomes the text for "[name]". Pairs come out in list order.
 */
#include "report/word/word_fill.h"

#include "report/data/field_type.h"
#include "report/engine/fill/report_data.h"

namespace ky::word {

std::vector<std::pair<QString, QString>> placeholderReplacements(const RecordSetList& recordSets,
                                                                  const QString& allFieldNames) {
    std::vector<std::pair<QString, QString>> replacements;
    const ReportData data(recordSets);
    // Blank pieces, such as the leading and trailing ones of ";ID;Name;", are skipped. A name
    // listed twice gives two pairs.
    for (const QString& listed : allFieldNames.split(QLatin1Char(';'))) {
        const QString name = listed.trimmed();
        if (name.isEmpty()) continue;
        const RpdRecordSetPtr owner = data.FindFieldRecordSet(name);
        if (!owner || !owner->recordSet()) continue;
        const RecordSet& records = *owner->recordSet();
        const int field = records.fieldIndex(name);
        if (field < 0 || !records.hasCurrentRow()) continue;
        const int type = records.field(field).type;
        if (type == 128 || type == 204 || type == 205) continue;  // binary, varbinary, long varbinary
        const Value value = records.valueAt(field);
        const Value shown = ValueOrDefault(value, Value(QString()));
        // The emptiness check runs on the defaulted text, before the yes/no mapping, so a null or
        // empty value gives no pair.
        if (shown.toText().isEmpty()) continue;
        QString text = shown.toText();
        if (type == 11) text = ValueOrDefault(value, Value(false)).toBool().value_or(false) ? QStringLiteral("是")
                                                                                            : QStringLiteral("否");
        // For the name Name holding 李明, this adds the pair ("[Name]", "李明").
        replacements.emplace_back(QLatin1Char('[') + name + QLatin1Char(']'), text);
    }
    return replacements;
}

}  // namespace ky::word
