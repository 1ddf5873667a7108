#pragma once
// What a Word report's placeholders become: "[name]" for each field of the
// report's main field list that has a value in its record set's current row.

#include "report/data/record_set_list.h"

#include <QString>

#include <utility>
#include <vector>

namespace ky::word {

// Search text and replacement, in the order of the field list. Names that
// no main record set has, record sets without a current row, binary fields
// and empty values give none; a boolean field is "是" or "否".
std::vector<std::pair<QString, QString>> placeholderReplacements(const RecordSetList& recordSets,
                                                                  const QString& allFieldNames);

}  // namespace ky::word
