#pragma once
// The options dialog: payee column, restoring the last grid row, currency sign,
// default printer and the visual style. OK stores the first four; "Übernehmen"
// applies and stores the style at once.

#include <QStringList>

#include "platform/form.h"
#include "ui_Tfrm_options.h"

namespace platform {
class IniFile;
}

namespace ledger {

// Style files that are never offered: a name occurring anywhere in this text is left out.
inline const QString ExcludedStyles =
    QStringLiteral("OfficeBlue.style, OfficeOlive.style, OfficeSilver.style, OfficeXP.style, Windows.style");

// The names of the "*.style" files in ResourcesDir in name order, without the excluded ones.
QStringList OfferedStyleFiles();

class Tfrm_options : public platform::Form, public Ui::Tfrm_options {
    Q_OBJECT
public:
    explicit Tfrm_options(QWidget* parent = nullptr);

    void FormCreate();
    void TreeView1Change();
    void bnChangeDesignClick();
    void bnOKClick();

private:
    void fillPrinters(const platform::IniFile& settings);
    void selectLastPage(const platform::IniFile& settings);
};

}  // namespace ledger
