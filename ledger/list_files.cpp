#include "ledger/list_files.h"

#include "platform/file_stamp.h"
#include "platform/text_file.h"

namespace ledger {

QStringList linesWrittenElsewhere(const QString& path) {
    if (!platform::changedSinceSeen(path))
        return {};
    return platform::readTextLines(path).value_or(QStringList());
}

}  // namespace ledger
