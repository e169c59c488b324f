#include "platform/SearchFolding.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <cstring>

namespace quillmoor {

QString foldForSearch(QStringView text) {
    if (text.isEmpty())
        return QString();
    const char* language = icu::Locale::getDefault().getLanguage();
    const uint32_t options = (std::strcmp(language, "tr") == 0 || std::strcmp(language, "az") == 0)
                                 ? U_FOLD_CASE_EXCLUDE_SPECIAL_I
                                 : U_FOLD_CASE_DEFAULT;
    // Full folding can grow a text (ß -> ss); three times the length always suffices.
    QString folded(text.size() * 3, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        u_strFoldCase(reinterpret_cast<UChar*>(folded.data()), int32_t(folded.size()),
                      reinterpret_cast<const UChar*>(text.data()), int32_t(text.size()), options, &status);
    if (U_FAILURE(status))
        return text.toString().toCaseFolded();
    // u_strFoldCase returns the folded length in UTF-16 units, so the spare capacity past it is
    // cut off.
    folded.truncate(length);
    return folded;
}

}  // namespace quillmoor
