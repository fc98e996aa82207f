#include "platform/text_fit.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionToolButton>
#include <QToolButton>
#include <algorithm>

namespace platform {

namespace {

// Space the styles put between an icon and the text beside it.
constexpr int IconSpacing = 4;
// The styles draw a combo box's text one pixel in from each side of its edit field.
constexpr int ComboLabelInset = 2;

// The caption as drawn: "&&" shows one "&", a single "&" marks the mnemonic and is not drawn.
QString shownText(const QString& caption) {
    QString text = caption;
    return text.replace(QLatin1String("&&"), QLatin1String("\x01")).remove(u'&').replace(u'\x01', u'&');
}

int iconRoom(const QIcon& icon, const QSize& iconSize) {
    return icon.isNull() ? 0 : iconSize.width() + IconSpacing;
}

// A button's caption and icon as the style draws them.
template <typename Option>
Option captionOption(const QAbstractButton& button) {
    Option option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    return option;
}

// A push button, check box or radio button: its text must fit the contents rectangle,
// whose distance to the button's edges does not depend on the button's width.
int buttonWidthNeeded(const QAbstractButton& button, QStyle::SubElement contents) {
    if (button.text().isEmpty())
        return 0;
    auto option = captionOption<QStyleOptionButton>(button);
    if (const auto* push = qobject_cast<const QPushButton*>(&button); push && push->isDefault())
        option.features |= QStyleOptionButton::DefaultButton;
    const int available = button.style()->subElementRect(contents, &option, &button).width();
    const int needed =
        button.fontMetrics().horizontalAdvance(shownText(button.text())) + iconRoom(button.icon(), button.iconSize());
    return button.width() + needed - available;
}

// A tool button: its caption beside or under its icon, plus the style's frame and padding.
int toolButtonWidthNeeded(const QToolButton& button) {
    if (button.text().isEmpty() || button.toolButtonStyle() == Qt::ToolButtonIconOnly)
        return 0;
    auto option = captionOption<QStyleOptionToolButton>(button);
    option.subControls = QStyle::SC_ToolButton;
    // Without an icon the caption is drawn alone, whatever the button's style says.
    option.toolButtonStyle = button.icon().isNull() ? Qt::ToolButtonTextOnly : button.toolButtonStyle();
    const int text = button.fontMetrics().horizontalAdvance(shownText(button.text()));
    const int contents =
        option.toolButtonStyle == Qt::ToolButtonTextBesideIcon  ? iconRoom(option.icon, option.iconSize) + text
        : option.toolButtonStyle == Qt::ToolButtonTextUnderIcon ? std::max(option.iconSize.width(), text)
                                                                : text;
    return button.style()
        ->sizeFromContents(QStyle::CT_ToolButton, &option, QSize(contents, button.height()), &button)
        .width();
}

int widestItem(const QComboBox& combo) {
    int widest = 0;
    for (int i = 0; i < combo.count(); ++i)
        widest = std::max(widest, combo.fontMetrics().horizontalAdvance(combo.itemText(i)) +
                                      iconRoom(combo.itemIcon(i), combo.iconSize()));
    return widest;
}

// Only a fixed-choice box grows to its items: an editable box holds names the user typed,
// of any length, and keeps the width its window gives it.
int comboWidthNeeded(const QComboBox& combo) {
    if (combo.isEditable())
        return 0;
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.frame = combo.hasFrame();
    option.currentText = combo.currentText();
    const int available =
        combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo).width();
    return combo.width() + widestItem(combo) + ComboLabelInset - available;
}

// The popup list is at least as wide as the box; it grows for an item wider than that,
// but no wider than the screen, so that it never reaches past the screen's edges.
void fitPopupWidth(QComboBox& combo) {
    QAbstractItemView* view = combo.view();
    view->ensurePolished();
    int width = view->sizeHintForColumn(0) + 2 * view->frameWidth();
    if (combo.count() > combo.maxVisibleItems())
        width += view->verticalScrollBar()->sizeHint().width();
    if (const QScreen* screen = combo.screen()) {
        // The list sits inside a framed pop-up, which has to fit the screen as well.
        const QWidget* popup = view->parentWidget();
        QMargins around = popup->contentsMargins();
        if (popup->layout())
            around += popup->layout()->contentsMargins();
        width = std::min(width, screen->availableGeometry().width() - around.left() - around.right());
    }
    view->setMinimumWidth(std::max(0, width));
}

// Refits one control when its style, its font or (for a combo box) its items change.
class TextFitKeeper : public QObject {
public:
    using QObject::QObject;

    void watch(QWidget& control) {
        control.installEventFilter(this);
        if (auto* combo = qobject_cast<QComboBox*>(&control)) {
            QAbstractItemModel* model = combo->model();
            const auto refit = [combo] { fitTextWidth(*combo); };
            connect(model, &QAbstractItemModel::rowsInserted, combo, refit);
            connect(model, &QAbstractItemModel::rowsRemoved, combo, refit);
            connect(model, &QAbstractItemModel::modelReset, combo, refit);
            connect(model, &QAbstractItemModel::dataChanged, combo, refit);
        }
        fitTextWidth(control);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Queued: the control itself takes the new style or font in only after this filter.
        if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) {
            auto* control = static_cast<QWidget*>(watched);
            QMetaObject::invokeMethod(
                control, [control] { fitTextWidth(*control); }, Qt::QueuedConnection);
        }
        return false;
    }
};

// The least width at which the control's text shows whole; 0 for a control without text.
int widthNeeded(const QWidget& control) {
    if (const auto* combo = qobject_cast<const QComboBox*>(&control))
        return comboWidthNeeded(*combo);
    if (const auto* tool = qobject_cast<const QToolButton*>(&control))
        return toolButtonWidthNeeded(*tool);
    if (const auto* check = qobject_cast<const QCheckBox*>(&control))
        return buttonWidthNeeded(*check, QStyle::SE_CheckBoxContents);
    if (const auto* radio = qobject_cast<const QRadioButton*>(&control))
        return buttonWidthNeeded(*radio, QStyle::SE_RadioButtonContents);
    if (const auto* push = qobject_cast<const QPushButton*>(&control))
        return buttonWidthNeeded(*push, QStyle::SE_PushButtonContents);
    return 0;
}

}  // namespace

void fitTextWidth(QWidget& control) {
    control.ensurePolished();
    // Raising the minimum also keeps a layout from squeezing the control below it later.
    if (const int needed = widthNeeded(control); needed > control.minimumWidth())
        control.setMinimumWidth(needed);
    if (auto* combo = qobject_cast<QComboBox*>(&control))
        fitPopupWidth(*combo);
}

void keepTextsWhole(QWidget& window) {
    const QString keeperName = QStringLiteral("textFitKeeper");
    if (window.findChild<QObject*>(keeperName, Qt::FindDirectChildrenOnly))
        return;
    auto* keeper = new TextFitKeeper(&window);
    keeper->setObjectName(keeperName);
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (qobject_cast<QAbstractButton*>(control) || qobject_cast<QComboBox*>(control))
            keeper->watch(*control);
    }
}

}  // namespace platform
