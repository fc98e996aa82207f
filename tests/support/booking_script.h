#pragma once
// A booking dialog filled in as the user fills it: the category typed into its box,
// main category, Tab, sub-category, Tab; then the text and the amount, and OK.

#include <QString>

class ScriptedInteraction;

namespace testing_booking {

void expectTypedBooking(ScriptedInteraction& interaction, const QString& typedCategory, const QString& text,
                        const QString& amount);

}  // namespace testing_booking
