// Date check and the date helpers of the evaluation; today comes from the
// interaction's clock so that tests can fix it.

#include "platform/formats.h"
#include "platform/interaction.h"
#include "store/qk_tools_fmx.h"

namespace store {

bool IsDate(const QString& s) {
    if (s.isEmpty() || !s.contains(platform::DateSeparator))
        return false;
    return platform::parseDate(s, platform::ui().today()).has_value();
}

int ThisYear() {
    return platform::ui().today().year();
}

int ThisMonth() {
    return platform::ui().today().month();
}

int LastYear() {
    return ThisYear() - 1;
}

int LastMonth() {
    const int month = ThisMonth();
    return month == 1 ? 12 : month - 1;
}

}  // namespace store
