#pragma once
// Case folding for the searches that compare texts without regard to case in the user's locale:
// full Unicode case folding (ß matches ss) under the rules of ICU's default locale, read at each call
// (in Turkish and Azerbaijani, I folds to dotless ı and İ to i). A text contains a search when its
// folded form contains the folded search.

#include <QString>
#include <QStringView>

namespace quillmoor {

QString foldForSearch(QStringView text);

}  // namespace quillmoor
