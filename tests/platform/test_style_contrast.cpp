// Every text and indicator of both shipped styles stands out from its background by at
// least 4.5:1, every control and tool bar icon by 3:1, read from the colours the style
// sets and the icons' own pixels, not from drawn windows. Printed help pages stay
// readable on white under either style.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <vector>

#include "ledger/fVorlage.h"
#include "output/fPrintHTML.h"
#include "platform/bar_icon.h"
#include "platform/contrast.h"
#include "platform/date_field.h"
#include "platform/html_page_document.h"
#include "platform/html_viewer.h"
#include "store/qk_tools_fmx.h"
#include "tests/support/keys.h"
#include "tests/support/scripted_interaction.h"

namespace {

// Reads the sheet from the resources folder; a file that cannot be opened gives an empty string,
// which SetUp's assertion then rejects.
QString styleSheet(const QString& name) {
    QFile file(QStringLiteral(KOLVARENT_RESOURCES "/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The value of `property` in the first rule whose selector list starts with `selector`.
QColor ruleColour(const QString& sheet, const QString& selector, const QString& property) {
    // [^{]* also accepts longer selectors: "QCheckBox::indicator" matches
    // "QCheckBox::indicator:checked" too, so whichever of them comes first in the sheet is read.
    const QRegularExpression rule(QRegularExpression::escape(selector) + QStringLiteral("[^{]*\\{([^}]*)\\}"));
    const QString body = rule.match(sheet).captured(1);
    // The property must follow the start, a ';' or whitespace, so looking up "color" skips
    // "background-color". [^;#]* passes over words such as "1px solid" up to the first six-digit
    // hex colour.
    const QRegularExpression value(QStringLiteral("(?:^|[;\\s])") + QRegularExpression::escape(property) +
                                   QStringLiteral(":[^;#]*(#[0-9a-fA-F]{6})"));
    // No match captures an empty string and gives an invalid QColor, which expectContrast stops
    // on.
    return QColor(value.match(body).captured(1));
}

struct Pair {
    const char* what;
    QColor text;
    QColor background;
};

// An ASSERT failure returns only from this function and skips the remaining pairs; each message
// names the pair and both colours in hex.
void expectContrast(const std::vector<Pair>& pairs, double needed) {
    for (const Pair& pair : pairs) {
        ASSERT_TRUE(pair.text.isValid() && pair.background.isValid()) << pair.what;
        EXPECT_GE(platform::contrastRatio(pair.text, pair.background), needed)
            << pair.what << ": " << qPrintable(pair.text.name()) << " on " << qPrintable(pair.background.name());
    }
}

// The icon's colour against the bar it sits on, in the style's colours.
Pair iconOnBar(const char* what, const QAbstractButton& button) {
    // The button's parent is never shown, so polishing it here applies the sheet before its Window
    // colour is read.
    button.parentWidget()->ensurePolished();
    return {what, platform::pictureColour(button.icon().pixmap(button.iconSize()).toImage()),
            button.parentWidget()->palette().color(QPalette::Window)};
}

// Runs each test once per shipped style-sheet file, which is named by the parameter.
class StyleContrast : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        // Points the settings file into this fixture's temporary folder, which lasts as long as
        // the test.
        store::SettingsFile = tmp.filePath("kv.cfg");
        sheet = styleSheet(GetParam());
        ASSERT_FALSE(sheet.isEmpty());
        // Set for the whole application, so every widget the test creates takes the sheet;
        // TearDown clears it so the next style starts from none.
        qApp->setStyleSheet(sheet);
    }
    void TearDown() override { qApp->setStyleSheet({}); }

    QTemporaryDir tmp;
    QString sheet;
};

}  // namespace

TEST_P(StyleContrast, TextsAndIndicatorsReachFourAndAHalfToOne) {
    // The widgets end up as children of window through the layout and are destroyed with it.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel("Text");
    auto* disabled = new QLabel("Aus");
    disabled->setEnabled(false);
    auto* positive = new QLabel("1,00");
    positive->setProperty("sign", "positive");
    auto* negative = new QLabel("-1,00");
    negative->setProperty("sign", "negative");
    auto* heading = new QLabel("Darstellung");
    heading->setProperty("role", "heading");
    auto* edit = new QLineEdit("Eingabe");
    auto* button = new QPushButton("OK");
    auto* table = new QTableWidget(1, 1);
    auto* help = new platform::HtmlViewer;
    auto* wrongDate = new platform::DateField;
    for (QWidget* w : std::initializer_list<QWidget*>{label, disabled, positive, negative, heading, edit, button, table,
                                                      help, wrongDate})
        layout->addWidget(w);
    // Showing the window polishes every widget, so the palettes read below come from the sheet.
    window.show();
    // A help page as "Thema drucken" hands it to the print preview.
    help->setPageHtml("<p>Text <a href=\"Buchungen.htm\">Link</a></p>");
    platform::HtmlPageDocument paper;
    // The colours of the printed page come from the parsed document and are measured against white
    // paper.
    paper.parse(help->pageHtml());
    ScriptedInteractionScope scripted;  // the field asks the clock for the year window
    wrongDate->setFocus();
    // 31 February does not exist, so the field holds no date and stays in its wrong-date state for
    // the pairs below.
    testing_keys::typeText(wrongDate, "31.02.2024");
    ASSERT_FALSE(wrongDate->enteredDate());

    // The label's Window colour is the background for every label pair.
    const QColor windowColour = label->palette().color(QPalette::Window);
    expectContrast({
        {"label", label->palette().color(QPalette::WindowText), windowColour},
        {"disabled text", disabled->palette().color(QPalette::Disabled, QPalette::WindowText), windowColour},
        {"disabled text in a field", disabled->palette().color(QPalette::Disabled, QPalette::WindowText),
         edit->palette().color(QPalette::Base)},
        {"money in", positive->palette().color(QPalette::WindowText), windowColour},
        {"money out", negative->palette().color(QPalette::WindowText), windowColour},
        {"heading", heading->palette().color(QPalette::WindowText), windowColour},
        {"field", edit->palette().color(QPalette::Text), edit->palette().color(QPalette::Base)},
        {"button", button->palette().color(QPalette::ButtonText), button->palette().color(QPalette::Button)},
        {"grid", table->palette().color(QPalette::Text), table->palette().color(QPalette::Base)},
        {"selection", table->palette().color(QPalette::HighlightedText), table->palette().color(QPalette::Highlight)},
        {"help link", help->linkColor(), help->palette().color(QPalette::Base)},
        {"help search mark", help->highlightTextColor(), help->highlightColor()},
        {"check box frame", ruleColour(sheet, "QCheckBox::indicator", "border"),
         ruleColour(sheet, "QCheckBox::indicator", "background-color")},
        {"ticked check box", ruleColour(sheet, "QCheckBox::indicator:checked", "background-color"),
         ruleColour(sheet, "QCheckBox::indicator", "background-color")},
        {"date that is none", wrongDate->palette().color(QPalette::Text), wrongDate->palette().color(QPalette::Base)},
        {"frame of a date that is none", ruleColour(sheet, "platform--DateField[dateWrong=\"true\"]", "border"),
         ruleColour(sheet, "QLineEdit", "background-color")},
        {"menu entry chosen", ruleColour(sheet, "QMenu::item:selected", "color"),
         ruleColour(sheet, "QMenu::item:selected", "background-color")},
        {"printed help text", paper.colourOf("Text"), Qt::white},
        {"printed help link", paper.colourOf("Link"), Qt::white},
    }, 4.5);
}

TEST_P(StyleContrast, ControlsAndToolBarIconsReachThreeToOne) {
    // The dialogs are built but not shown; iconOnBar polishes each button's parent before reading
    // it.
    output::TF_PrintMail preview;
    ledger::TF_Vorlage templates;
    expectContrast({
        {"scroll bar handle", ruleColour(sheet, "QScrollBar::handle", "background-color"),
         ruleColour(sheet, "QScrollBar:vertical", "background-color")},
        iconOnBar("preview: close", *preview.bnESC),
        iconOnBar("template: apply", *templates.bnToolOK),
        iconOnBar("template: cancel", *templates.bnToolESC),
    }, 3.0);
}

// The suffix of each test name is the file name before its first dot, for example SlateDark.
INSTANTIATE_TEST_SUITE_P(ShippedStyles, StyleContrast, ::testing::Values("SlateClassico.style", "SlateDark.style"),
                         [](const auto& info) { return QString(info.param).section('.', 0, 0).toStdString(); });
