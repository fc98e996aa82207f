// Every window in each style: no caption of a button or check box and no item of a
// combo box, in the box or in its popup list, is cut off or elided, and no control runs
// past its window's right edge. A name the user typed may be wider than an editable box,
// which keeps its designed width; its popup list shows the name whole.

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionToolButton>
#include <QTabWidget>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "store/data.h"
#include "tests/support/every_dialog.h"
#include "tests/support/main_window_fixture.h"

namespace {

const QString LongPerson = QStringLiteral("Maximiliane Wunderlich-Oberhausen");
const QString LongCategory = QStringLiteral("Versicherungen und Altersvorsorge");
const QString LongPayee =
    QStringLiteral("Gemeinnützige Wohnungsbaugenossenschaft Oberhausen-Sterkrade eG, Abteilung Hausverwaltungen");
const QStringList TypedNames = {LongPerson, LongCategory, LongPayee};

QString shownText(QString text)
{
    return text.replace(QLatin1String("&&"), QLatin1String("\x01")).remove(u'&').replace(u'\x01', u'&');
}

int textWidth(const QWidget& control, const QString& text, const QIcon& icon, const QSize& iconSize)
{
    return control.fontMetrics().horizontalAdvance(shownText(text)) + (icon.isNull() ? 0 : iconSize.width() + 4);
}

// The room the style leaves for the caption of a push button, check box or radio button.
int captionRoom(const QAbstractButton& button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    const QStyle::SubElement contents = qobject_cast<const QCheckBox*>(&button)      ? QStyle::SE_CheckBoxContents
                                        : qobject_cast<const QRadioButton*>(&button) ? QStyle::SE_RadioButtonContents
                                                                                      : QStyle::SE_PushButtonContents;
    return button.style()->subElementRect(contents, &option, &button).width();
}

// The room a tool button leaves for its caption: its width less the style's frame and
// padding, and less its icon when the caption stands beside it.
int captionRoom(const QToolButton& button)
{
    QStyleOptionToolButton option;
    option.initFrom(&button);
    option.subControls = QStyle::SC_ToolButton;
    option.toolButtonStyle = button.icon().isNull() ? Qt::ToolButtonTextOnly : button.toolButtonStyle();
    const int padding = button.style()->sizeFromContents(QStyle::CT_ToolButton, &option, QSize(0, 0), &button).width();
    const bool besideIcon = option.toolButtonStyle == Qt::ToolButtonTextBesideIcon;
    return button.width() - padding - (besideIcon ? button.iconSize().width() + 4 : 0);
}

bool captionFits(const QAbstractButton& button)
{
    if (const auto* tool = qobject_cast<const QToolButton*>(&button))
        return tool->fontMetrics().horizontalAdvance(shownText(tool->text())) <= captionRoom(*tool);
    return textWidth(button, button.text(), button.icon(), button.iconSize()) <= captionRoom(button);
}

// Every item fits the box's edit field (less the pixel the label keeps on each side),
// save a typed name in an editable box, and the popup list, once open, is as wide as its
// widest item needs.
QString comboCut(QComboBox& box)
{
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.editable = box.isEditable();
    option.frame = box.hasFrame();
    const int room =
        box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &box).width() - 2;
    for (int i = 0; i < box.count(); ++i) {
        if (box.isEditable() && TypedNames.contains(box.itemText(i)))
            continue;
        if (textWidth(box, box.itemText(i), box.itemIcon(i), box.iconSize()) > room)
            return box.objectName() + QStringLiteral(" \"") + box.itemText(i) + u'"';
    }
    box.showPopup();
    QApplication::processEvents();
    QAbstractItemView* list = box.view();
    const bool listFits = list->sizeHintForColumn(0) <= list->viewport()->width();
    box.hidePopup();
    return listFits ? QString() : box.objectName() + QStringLiteral(" list");
}

// A control that reaches past the window's right edge, like a box whose arrow is lost there.
QString pastTheEdge(const QWidget& control, const QWidget& window)
{
    const int right = control.mapTo(&window, QPoint(control.width(), 0)).x();
    return right > window.width() ? control.objectName() + QStringLiteral(" past the edge") : QString();
}

// Names every visible control whose text is cut off or which runs past the window's
// edge, on every page of the window.
QStringList cutTexts(QWidget& window)
{
    QStringList cut;
    const auto note = [&cut](const QString& what) {
        if (!what.isEmpty() && !cut.contains(what))
            cut << what;
    };
    for (QWidget* page : testing_dialogs::stackPages(window)) {
        testing_dialogs::reveal(page);
        for (const QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
            if (!button->isVisible())
                continue;
            if (!button->text().isEmpty() && !captionFits(*button))
                note(button->objectName());
            note(pastTheEdge(*button, window));
        }
        for (QComboBox* box : page->findChildren<QComboBox*>()) {
            if (!box->isVisible())
                continue;
            note(comboCut(*box));
            note(pastTheEdge(*box, window));
        }
    }
    return cut;
}

class WholeTextsTest : public MainWindowFixture, public ::testing::WithParamInterface<const char*> {
protected:
    ledger::TFrm_Main& start()
    {
        writeSetting("Design", "Menu", GetParam());
        writeSetting("Personen", "Namen", LongPerson + QChar(3) + "Ben" + QChar(3));
        ledger::TFrm_Main& w = createMainWindow();
        store::PayeeList = QStringList{LongPayee, "Stadtwerke"};
        return w;
    }
};

TEST_P(WholeTextsTest, MainWindowShowsEveryCaptionAndItemWhole)
{
    ledger::TFrm_Main& w = start();
    w.nbAktion->setCurrentIndex(w.nbAktion->count() - 1);  // the evaluation page takes the persons over
    w.cbKat->addItem(LongCategory);
    EXPECT_EQ(cutTexts(w).join(", ").toStdString(), "");
}

TEST_P(WholeTextsTest, EveryDialogShowsEveryCaptionAndItemWhole)
{
    ledger::TFrm_Main& w = start();
    for (const auto& [name, make] : testing_dialogs::everyDialog(w)) {
        std::unique_ptr<QDialog> dialog = make();
        const int designedWidth = dialog->width();
        dialog->show();
        QApplication::processEvents();
        EXPECT_EQ(cutTexts(*dialog).join(", ").toStdString(), "") << name;
        if (!dialog->isMaximized())  // as the preview opens, on purpose
            EXPECT_LE(dialog->width(), designedWidth) << name;
        dialog->hide();
    }
}

// A style applied while the window is open fits its controls anew.
TEST_P(WholeTextsTest, AnotherStyleRefitsTheOpenMainWindow)
{
    ledger::TFrm_Main& w = start();
    const char* other = QString(GetParam()) == "SlateDark.style" ? "SlateClassico.style" : "SlateDark.style";
    ledger::ApplyStyle(QString::fromLatin1(other));
    QApplication::processEvents();
    EXPECT_EQ(cutTexts(w).join(", ").toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(Styles, WholeTextsTest, ::testing::Values("SlateClassico.style", "SlateDark.style"));

}  // namespace
