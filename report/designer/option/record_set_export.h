#pragma once
// Export of a child data list's record set to a file: tab-separated text, an
// Excel workbook, an HTML table or the record set's XML persistence.

#include "report/data/record_set.h"
#include "platform/result.h"

#include <QString>

#include <optional>

namespace ky::designer {

enum class ExportFormat { Text, Excel, Html, Xml };

// By the file name's extension (case-insensitive): .txt, .xlsx (also .xls),
// .htm/.html, .xml; nothing for others.
std::optional<ExportFormat> exportFormatOf(const QString& fileName);

// The message of an export with no rows.
inline const QString kNothingToExport = QStringLiteral("列表没有数据可以导出");

// Writes every row of a copy of the record set (its filter cleared, its sort
// kept, from the first row) to the file, replacing it only when the whole
// export succeeded. The caller's cursor and filter stay as they were. An empty
// record set fails with kNothingToExport; other errors say what failed.
// fontSize (points) applies to the workbook's cells.
Status exportRecordSet(const RecordSet& records, const QString& fileName, ExportFormat format, double fontSize = 9);

}  // namespace ky::designer
