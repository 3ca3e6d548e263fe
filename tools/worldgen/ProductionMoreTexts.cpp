// The production page's texts beyond the first ones: the budget sliders' long figures, the
// building rule's and the off-map ships' tooltips, and the trade agreement row's menu.
#include <utility>
#include <vector>

// Returns a fixed list of key and text pairs that ProductionTextRows appends to its own rows. It
// reads no state, and the pointers in the pairs refer to string literals, so they outlive the
// vector.
std::vector<std::pair<const char*, const char*>> ProductionMoreTextRows()
{
    // Neighbouring literals merge into one text, so the comma after the last piece is what ends a
    // row. The longer variants take more values: DEL_SLIDER_CONSUMER formats six numbers and
    // DEL_SLIDER_CONSUMER3 seven, with the puppets' figure before dissent. %+.2f writes the sign
    // of gains too, 1.5 as +1.50.
    return {
        {"DEL_SLIDER_CONSUMER", "Money %+.2f a day: goods %.2f, fixed costs %.2f, spies %.2f, trade %+.2f.\\n"
                                "Dissent %+.3f a day."},
        {"DEL_SLIDER_CONSUMER3", "Money %+.2f a day: goods %.2f, fixed costs %.2f, spies %.2f, trade %+.2f, "
                                 "puppets %+.2f.\\nDissent %+.3f a day."},
        {"DEL_SLIDER_SUPPLIES2", "Makes %.2f supplies a day, the troops need %.2f.\\nTraded in %.2f, out %.2f."},
        {"DEL_SLIDER_SUPPLIES3", "Makes %.2f supplies a day, the troops need %.2f.\\nTraded in %.2f, out %.2f, "
                                 "from puppets %.2f, convoyed %.2f."},
        {"DEL_SLIDER_REINFORCEMENT", "Reinforcement gets %.0f%% of what it needs, %.2f manpower wanted."},
        {"DEL_SLIDER_UPGRADE", "Upgrades get %.0f%% of what they need: %d divisions, %d brigades waiting."},
        {"RULES_PROV_BUILD_DISABLED_IRO", "Built in a province"},
        {"RULES_PROV_BUILD_DISABLED_DRO", "This building is ordered on its province's page."},
        {"IWP_NOT_ALLOWED", "We cannot build this yet."},
        {"RCDM_CANCEL_TRADE_AGREEMENT", "Cancel the agreement"},
        {"RCDM_MERGE_TRADE_AGREEMENT", "Merge the agreements with %s"},
        {"RCDM_MERGE_TRADE_AGREEMENT_ALL", "Merge all agreements"},
    };
}
