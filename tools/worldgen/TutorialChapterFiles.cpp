// The six tutorial chapters' own step files (Tutorial\chapterN.csv, named by each chapter's header)
// and their texts: each chapter teaches what its button says, on the sample world that the chapters
// play with U00 as GER and U01 as JAP.
#include <string>
#include <utility>
#include <vector>

#include "BmpWriter.h"

namespace {

// One row of a chapter's step file. The members stand in column order, and the brace lists below
// fill them by position, so reordering them would silently change the int columns.
struct Step {
    std::string keyword;
    int flag = 0;
    int number = 0;
    int extra = 0;
    std::vector<std::string> params;
};

// Turns steps into semicolon-separated text: a header, then one row per step in the order given.
// Message(key), for example, becomes ShowMessage;0;0;0;key;312;200 followed by empty columns.
std::string StepRows(const std::vector<Step>& steps)
{
    // Four fixed columns and P1 to P19 make 23. The 19 here and the 19 in the row loop must stay
    // equal, or rows and header no longer line up.
    std::string text = "#Step;Flag;Number;Extra";
    for (int i = 1; i <= 19; ++i)
        text += ";P" + std::to_string(i);
    text += "\n";
    for (const Step& s : steps) {
        text += s.keyword + ";" + std::to_string(s.flag) + ";" + std::to_string(s.number) + ";" + std::to_string(s.extra);
        // Missing parameters are written as empty columns, so that all rows have the same width.
        // Parameters beyond the nineteenth would be dropped without notice.
        for (size_t i = 0; i < 19; ++i)
            text += ";" + (i < s.params.size() ? s.params[i] : std::string());
        text += "\n";
    }
    return text;
}

// A message at the chapters' usual place, right of the sidebar.
Step Message(const std::string& key) { return {"ShowMessage", 0, 0, 0, {key, "312", "200"}}; }
// The province goes into P1 and the text key into P2, whereas Message has its key in P1.
Step AtProvince(int province, const std::string& key)
{
    return {"ShowMessageAtProv", 0, 0, 0, {std::to_string(province), key}};
}
// For steps whose argument sits in the Number column, such as CenterMap with a province. Left out,
// the number is 0.
Step Plain(const std::string& keyword, int number = 0) { return {keyword, 0, number, 0, {}}; }
// For steps whose arguments sit in the P columns. AddArrowsPid takes its province this way, so the
// same province id is passed as a number to Plain and as a string to Listing.
Step Listing(const std::string& keyword, std::vector<std::string> params) { return {keyword, 0, 0, 0, std::move(params)}; }

// Every chapter opens on the map under a dark frame, its lesson in the banner, until Enter.
std::vector<Step> Opening(const std::string& key, std::vector<Step> more, bool passive = true)
{
    // The fixed head of a chapter. Time stops first, so the game stands still while the frame and
    // the text are put up.
    std::vector<Step> steps = {Plain("StopTime"),
                               {"DarkScreen", 0, 0, -200, {}},
                               {"ScreenBox", 0, 0, 0, {"256", "68", "-1", "-200"}},
                               {"AddBoxText", 0, 0, 0, {key}}};
    // The computer's armies keep still while a lesson is read.
    if (passive)
        steps.insert(steps.begin() + 1, Plain("PassiveAI"));
    // The chapter's extra steps go in before the wait, so what they add is already on the screen
    // while the player reads. MapChapter passes its arrow here.
    steps.insert(steps.end(), more.begin(), more.end());
    // The steps before this one set up the screen and the ones after it run once Enter is pressed.
    // ClearScreen must follow the wait, or the lesson would be taken away before it was read. Time
    // is still stopped when the opening ends.
    steps.push_back(Plain("WaitForEnter"));
    steps.push_back(Plain("ClearScreen"));
    return steps;
}

// Joins two step lists in order. first is a copy, so the temporary list from Opening can be
// extended and returned.
std::vector<Step> Then(std::vector<Step> first, const std::vector<Step>& rest)
{
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

// The sample's provinces the chapters use.
constexpr int kBrandenburg = 2, kHannover = 3, kSilesia = 5, kDenmark = 7, kBaltic = 17;

// Teaches the map on Silesia: center on it, point at it, then wait until it is selected. The arrow
// and the note are removed after that selection, and the messages about the window and scrolling
// follow. Time is not restarted in this chapter.
std::vector<Step> MapChapter()
{
    // This arrow belongs to the opening, and the RemoveArrows that begins the second list takes it
    // away before Silesia gets its own.
    return Then(Opening("TUTORIAL_BOX_MAP", {{"AddArrowsPos", 0, 0, 0, {"600", "300", "0", "0"}}}),
                {Plain("RemoveArrows"),
                 Message("TUTORIAL_STEP_START"),
                 Plain("CenterMap", kSilesia),
                 Listing("AddArrowsPid", {std::to_string(kSilesia)}),
                 {"AddMessage", 0, 0, 0, {std::to_string(kSilesia), "TUTORIAL_NOTE"}},
                 AtProvince(kSilesia, "TUTORIAL_C1_PROVINCE"),
                 Plain("IsProvinceSelected", kSilesia),
                 Plain("RemoveArrows"),
                 Plain("RemoveMessage"),
                 Listing("SetProvinceIW", {std::to_string(kSilesia)}),
                 Message("TUTORIAL_C1_WINDOW"),
                 Message("TUTORIAL_C1_SCROLL"),
                 Plain("WaitForScroll", 3),
                 Message("TUTORIAL_C1_END"),
                 Plain("EndTutorial")});
}

// Leads the player through one march from Brandenburg to Silesia. Selecting the army comes first,
// because the move message speaks of the selected army.
std::vector<Step> ArmyChapter()
{
    // The opening leaves time stopped, so StartTime must come before ArmyIn; otherwise the army
    // could not arrive and the chapter would hang there. StopTime then holds the game for the
    // closing message.
    return Then(Opening("TUTORIAL_C2_INTRO", {}),
                {Plain("CenterMap", kBrandenburg),
                 Listing("AddArrowsPid", {std::to_string(kBrandenburg)}),
                 AtProvince(kBrandenburg, "TUTORIAL_C2_SELECT"),
                 Plain("ArmySelected", 1),
                 Plain("RemoveArrows"),
                 Listing("AddArrowsPid", {std::to_string(kSilesia)}),
                 Message("TUTORIAL_C2_MOVE"),
                 Plain("StartTime"),
                 Plain("ArmyIn", kSilesia),
                 Plain("StopTime"),
                 Plain("RemoveArrows"),
                 Message("TUTORIAL_C2_END"),
                 Plain("EndTutorial")});
}

// Follows the pattern of ArmyChapter with a fleet: select at Hannover, sail to the Baltic, let
// time run until arrival, stop it again. The check for loaded units stands before the cargo
// message, which relies on troops being aboard.
std::vector<Step> FleetChapter()
{
    return Then(Opening("TUTORIAL_C3_INTRO", {}),
                {Plain("CenterMap", kHannover),
                 Listing("AddArrowsPid", {std::to_string(kHannover)}),
                 AtProvince(kHannover, "TUTORIAL_C3_SELECT"),
                 Plain("FleetSelected", 1),
                 Plain("RemoveArrows"),
                 Listing("AddArrowsPid", {std::to_string(kBaltic)}),
                 Message("TUTORIAL_C3_SAIL"),
                 Plain("StartTime"),
                 Plain("FleetIn", kBaltic),
                 Plain("StopTime"),
                 Plain("RemoveArrows"),
                 // The Baltic Fleet sails with the Marine Corps aboard.
                 Plain("CheckIfAnyLoadedUnits"),
                 Message("TUTORIAL_C3_CARGO"),
                 Message("TUTORIAL_C3_END"),
                 Plain("EndTutorial")});
}

// Nothing has to move here, so there is no StartTime and the clock stays stopped throughout. The
// two waits are for a selected wing and for a press of the air forces button.
std::vector<Step> AirChapter()
{
    return Then(Opening("TUTORIAL_C4_INTRO", {}),
                {Plain("CenterMap", kBrandenburg),
                 Listing("AddArrowsPid", {std::to_string(kBrandenburg)}),
                 AtProvince(kBrandenburg, "TUTORIAL_C4_SELECT"),
                 Plain("AirSelected", 1),
                 Plain("RemoveArrows"),
                 Message("TUTORIAL_C4_PAGE"),
                 Listing("IsButtonPress", {"BUTTON_VIEW_AIR"}),
                 Message("TUTORIAL_C4_END"),
                 Plain("EndTutorial")});
}

// Works through the top bar alone, without provinces or arrows. FinishBuild comes after the queue
// message, which announces that the division is about to be finished, and time need not run for
// it.
std::vector<Step> ProductionChapter()
{
    return Then(Opening("TUTORIAL_C5_INTRO", {}),
                {Message("TUTORIAL_C5_START"),
                 Listing("IsButtonPress", {"BUTTON_VIEW_PROD"}),
                 Message("TUTORIAL_C5_QUEUE"),
                 Plain("FinishBuild"),
                 Message("TUTORIAL_C5_TECH"),
                 Listing("IsButtonPress", {"BUTTON_VIEW_TECH"}),
                 Message("TUTORIAL_C5_END"),
                 Plain("EndTutorial")});
}

// Passes passive as false, so Opening leaves out PassiveAI. The war is declared and checked before
// the player is sent to an army, and the march from Denmark to Brandenburg then uses the same
// start, wait and stop order as ArmyChapter.
std::vector<Step> WarChapter()
{
    // The computer stays awake: this chapter is a war.
    return Then(Opening("TUTORIAL_C6_INTRO", {}, false),
                {Plain("CenterMap", kDenmark),
                 Message("TUTORIAL_C6_START"),
                 Listing("DeclareWar", {"JAP", "U07"}),
                 Plain("CheckWar"),
                 Listing("AddArrowsPid", {std::to_string(kDenmark)}),
                 AtProvince(kDenmark, "TUTORIAL_C6_SELECT"),
                 Plain("ArmySelected", 1),
                 Plain("RemoveArrows"),
                 Listing("AddArrowsPid", {std::to_string(kBrandenburg)}),
                 Message("TUTORIAL_C6_MARCH"),
                 Plain("StartTime"),
                 Plain("ArmyIn", kBrandenburg),
                 Plain("StopTime"),
                 Plain("RemoveArrows"),
                 Message("TUTORIAL_C6_END"),
                 Plain("EndTutorial")});
}

}  // namespace

// Gives the game's own path with a backslash; chapter counts from 1. WriteTutorialChapterSteps
// builds the same name with a forward slash for the disk, so a change of name belongs in both.
std::string TutorialChapterFile(int chapter) { return "Tutorial\\chapter" + std::to_string(chapter) + ".csv"; }

bool WriteTutorialChapterSteps()
{
    // The position in this array is the chapter's number less one: MapChapter becomes chapter1.csv
    // and WarChapter chapter6.csv.
    const std::vector<Step> chapters[6] = {MapChapter(),    ArmyChapter(),       FleetChapter(),
                                           AirChapter(),    ProductionChapter(), WarChapter()};
    bool ok = true;
    // SaveLines stands left of the && so that it runs for every chapter, even after one has
    // failed. With the operands swapped, the first failure would skip the remaining files.
    for (int i = 0; i < 6; ++i)
        ok = bmpwriter::SaveLines("Tutorial/chapter" + std::to_string(i + 1) + ".csv", StepRows(chapters[i])) && ok;
    return ok;
}

// Key, title and body of the chapters' messages, and the two tutorial nations' names.
std::vector<std::pair<std::string, std::string>> TutorialChapterTexts()
{
    // Each row holds a key, a title and a body. The key must be spelled as in the step that shows
    // it, without a suffix.
    static const char* const kRows[][3] = {
        {"TUTORIAL_C2_INTRO", "Chapter 2: Armies and their orders",
         "Your armies march where you send them. Press Enter to begin."},
        {"TUTORIAL_C3_INTRO", "Chapter 3: Fleets at sea",
         "Fleets carry armies across the sea and fight for its lanes. Press Enter to begin."},
        {"TUTORIAL_C4_INTRO", "Chapter 4: Wings over the front",
         "Air fleets guard your skies and strike the enemy from their bases. Press Enter to begin."},
        {"TUTORIAL_C5_INTRO", "Chapter 5: Production and research",
         "Industry and research build the armies of tomorrow. Press Enter to begin."},
        {"TUTORIAL_C6_INTRO", "Chapter 6: A war in the east",
         "You lead the eastern nation into its first war. Press Enter to begin."},
        {"TUTORIAL_C1_PROVINCE", "A province",
         "The arrow points at one of your provinces, Silesia. Close this message and click Silesia on the map."},
        {"TUTORIAL_C1_WINDOW", "The province window",
         "The window beside the map tells of the province you picked: its owner, industry, resources and buildings."},
        {"TUTORIAL_C1_SCROLL", "Moving the map", "Press the arrow keys three times to scroll the map."},
        {"TUTORIAL_C1_END", "Well done",
         "You can find your way around the map. The next chapter gives your armies their orders."},
        {"TUTORIAL_C2_SELECT", "Your armies",
         "The arrow points at the 1st Army in Brandenburg. Close this message and click the army to select it."},
        {"TUTORIAL_C2_MOVE", "Marching orders",
         "Right-click Silesia, where the arrow points, to march the selected army there. Time runs while it marches."},
        {"TUTORIAL_C2_END", "The army has arrived",
         "The 1st Army stands in Silesia. An army ordered into an enemy province fights for it."},
        {"TUTORIAL_C3_SELECT", "Your fleet",
         "The Baltic Fleet lies in Hannover's harbour. Close this message and click the fleet to select it."},
        {"TUTORIAL_C3_SAIL", "Putting to sea",
         "Right-click the Southern Baltic, where the arrow points, to send the fleet to sea."},
        {"TUTORIAL_C3_CARGO", "Troops aboard",
         "The fleet's transports carry the Marine Corps. Order the fleet to a coast to land them there."},
        {"TUTORIAL_C3_END", "Well done", "Your fleet is at sea. The next chapter takes to the air."},
        {"TUTORIAL_C4_SELECT", "Your air fleets",
         "Your fighters and bombers are based in Brandenburg. Close this message and click them to select a wing."},
        {"TUTORIAL_C4_PAGE", "The air forces",
         "Click the air forces button of the top bar to see every wing you have and the missions you can fly."},
        {"TUTORIAL_C4_END", "Well done",
         "Fighters guard the skies over their base; bombers strike the enemy's armies and factories."},
        {"TUTORIAL_C5_START", "Your industry",
         "Your industry builds what you order. Click the production button of the top bar to see what it builds."},
        {"TUTORIAL_C5_QUEUE", "The queue",
         "An infantry division heads your queue, due in March. This once it is finished at once."},
        {"TUTORIAL_C5_TECH", "Research",
         "Your research teams work on new technology. Click the technology button of the top bar to set them to work."},
        {"TUTORIAL_C5_END", "Well done", "Industry and research make your nation strong in the years to come."},
        {"TUTORIAL_C6_START", "A war in the east",
         "You lead Brevonia, Valdmark's ally. Memelland in the east stands against you: the war begins now."},
        {"TUTORIAL_C6_SELECT", "Your army",
         "The arrow points at the Danish Army. Close this message and click the army to select it."},
        {"TUTORIAL_C6_MARCH", "To the front",
         "Right-click Brandenburg: your ally lets your army march through its land towards the east."},
        {"TUTORIAL_C6_END", "Well done",
         "Your army is on its way east. Make peace once the war has given you what you want."},
    };
    std::vector<std::pair<std::string, std::string>> texts;
    // One row becomes two texts: TUTORIAL_C2_END gives TUTORIAL_C2_END_NAME with the title and
    // TUTORIAL_C2_END_DESC with the body. The steps carry just the bare key.
    for (const auto& row : kRows) {
        texts.emplace_back(std::string(row[0]) + "_NAME", row[1]);
        texts.emplace_back(std::string(row[0]) + "_DESC", row[2]);
    }
    // The chapters' nations are the sample's U00 and U01 under other tags: their names are the same.
    texts.emplace_back("GER", "Valdmark");
    // WarChapter declares its war under this tag, and its messages call the player's nation
    // Brevonia, so the name here and in those bodies must agree.
    texts.emplace_back("JAP", "Brevonia");
    return texts;
}
