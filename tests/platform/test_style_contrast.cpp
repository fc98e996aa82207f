// Every text and indicator of both shipped styles stands out from its background by at
// least 4.5:1, read from the colours the style sets, not from drawn pixels.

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
#include <QVBoxLayout>
#include <cmath>
#include <gtest/gtest.h>

#include "platform/date_field.h"
#include "platform/html_viewer.h"
#include "tests/support/keys.h"
#include "tests/support/scripted_interaction.h"

namespace {

double luminance(const QColor& colour) {
    auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QString styleSheet(const QString& name) {
    QFile file(QStringLiteral(KOLVARENT_RESOURCES "/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The value of `property` in the first rule whose selector list starts with `selector`.
QColor ruleColour(const QString& sheet, const QString& selector, const QString& property) {
    const QRegularExpression rule(QRegularExpression::escape(selector) + QStringLiteral("[^{]*\\{([^}]*)\\}"));
    const QString body = rule.match(sheet).captured(1);
    const QRegularExpression value(QStringLiteral("(?:^|[;\\s])") + QRegularExpression::escape(property) +
                                   QStringLiteral(":[^;#]*(#[0-9a-fA-F]{6})"));
    return QColor(value.match(body).captured(1));
}

struct Pair {
    const char* what;
    QColor text;
    QColor background;
};

class StyleContrast : public ::testing::TestWithParam<const char*> {
protected:
    void TearDown() override { qApp->setStyleSheet({}); }
};

}  // namespace

TEST_P(StyleContrast, TextsAndIndicatorsReachFourAndAHalfToOne) {
    const QString sheet = styleSheet(GetParam());
    ASSERT_FALSE(sheet.isEmpty());
    qApp->setStyleSheet(sheet);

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
    window.show();
    ScriptedInteractionScope scripted;  // the field asks the clock for the year window
    wrongDate->setFocus();
    testing_keys::typeText(wrongDate, "31.02.2024");
    ASSERT_FALSE(wrongDate->enteredDate());

    const QColor windowColour = label->palette().color(QPalette::Window);
    const Pair pairs[] = {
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
        {"frame of a date that is none", ruleColour(sheet, "QDateEdit[dateWrong=\"true\"]", "border"),
         ruleColour(sheet, "QDateEdit", "background-color")},
        {"menu entry chosen", ruleColour(sheet, "QMenu::item:selected", "color"),
         ruleColour(sheet, "QMenu::item:selected", "background-color")},
    };
    for (const Pair& pair : pairs) {
        ASSERT_TRUE(pair.text.isValid() && pair.background.isValid()) << pair.what;
        EXPECT_GE(contrast(pair.text, pair.background), 4.5)
            << pair.what << ": " << qPrintable(pair.text.name()) << " on " << qPrintable(pair.background.name());
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedStyles, StyleContrast, ::testing::Values("SlateClassico.style", "SlateDark.style"),
                         [](const auto& info) { return QString(info.param).section('.', 0, 0).toStdString(); });
