// The sample unit database: type lists, one model file per type and the two modifier tables.
#include "UnitFiles.h"

#include <cctype>
#include <iterator>
#include <string>

// UnitFileTexts puts this result directly after the gfx_prio number, with no line break between
// them. Lines returned here must therefore begin with a newline and leave off the last one, which
// the next piece brings.
std::string UnitPageUiPriority(const std::string& type);
// ModelBlock appends this result just before the model's closing brace, so returned lines must end
// with a newline. The model number counts from 0, as it does in ModelBlock.
std::string UpgradePathSampleModelLines(int type, int model);
// The result stands in division_types.txt after the opening comment and before the first type
// block, so it has to end its own last line.
std::string LedgerEyrBlock();
// Follows UnitPageUiPriority inside the same type block and keeps the same convention: it begins
// with a newline, and the value line after it ends it.
std::string LedgerEyrColumn(const std::string& type);

namespace {

// The position of a keyword is the type's number, and the rest of the code works with these
// numbers: BaseType, Transmute, ModelCount and the special cases in UnitFileTexts. Inserting a
// type in the middle would shift them all, so new types belong at the end. kSprites,
// kDivisionDescs and kValues are read with the same index and need a matching entry. The keyword
// also serves as the block name, the file name and, in capitals, as part of the text keys.
const char* const kDivisions[] = {
    "infantry",       "cavalry",        "motorized",       "mechanized",      "light_armor",
    "armor",          "paratrooper",    "marine",          "bergsjaeger",     "garrison",
    "hq",             "militia",        "multi_role",      "interceptor",     "strategic_bomber",
    "tactical_bomber", "naval_bomber",  "cas",             "transport_plane", "flying_bomb",
    "flying_rocket",  "battleship",     "light_cruiser",   "heavy_cruiser",   "battlecruiser",
    "destroyer",      "carrier",        "escort_carrier",  "submarine",       "nuclear_submarine",
    "transport",      "light_carrier",  "rocket_interceptor"};

// The map's unit pictures by division type.
const char* const kSprites[] = {
    "infantry",   "cavalry",       "motorized",     "mechanized",    "l_panzer",
    "panzer",     "paratrooper",   "marine",        "bergsjaeger",   "garrison",
    "hq",         "militia",       "fighter",       "interceptor",   "bomber",
    "tactical",   "naval",         "cas",           "transportplane", "flying_bomb",
    "rocket",     "battleship",    "light_cruiser", "heavy_cruiser", "battlecruiser",
    "destroyer",  "carrier",       "escort_carrier", "submarine",    "nuclear_submarine",
    "transport",  "light_carrier", "rocket_interceptor"};

// The position is the brigade's number, used by BrigadeKind, by BrigadeBlock and by the flags in
// UnitFileTexts. Slot 0 means no brigade: it still gets a type block, a model file and a modifier
// column, but no short name and no descriptions. New brigades go at the end, with a case in
// BrigadeBlock and entries in the two tables beside this one.
const char* const kBrigades[] = {
    "none",                  "artillery",             "sp_artillery",          "rocket_artillery",
    "sp_rct_artillery",      "anti_tank",             "tank_destroyer",        "light_armor_brigade",
    "heavy_armor",           "super_heavy_armor",     "armored_car",           "anti_air",
    "police",                "engineer",              "cag",                   "escort",
    "naval_asw",             "naval_anti_air_s",      "naval_radar_s",         "naval_fire_controll_s",
    "naval_improved_hull_s", "naval_torpedoes_s",     "naval_anti_air_l",      "naval_radar_l",
    "naval_fire_controll_l", "naval_improved_hull_l", "naval_torpedoes_l",     "cavalry_brigade",
    "sp_anti_air",           "medium_armor",          "floatplane",            "light_cag",
    "amph_armor",            "glider_armor",          "glider_artillery",      "super_heavy_artillery"};

// The brigades' short names, for the narrow cells that name a division's brigade ("Art - 1").
const char* const kBrigadeShort[] = {
    "",       "Art",    "SP Art", "Rkt Art", "SP Rkt", "AT",     "TD",     "L Arm",  "H Arm",  "SH Arm", "AC",    "AA",
    "Pol",    "Eng",    "CAG",    "Esc",     "ASW",    "AA S",   "Rdr S",  "FC S",   "Hull S", "Torp S", "AA L",  "Rdr L",
    "FC L",   "Hull L", "Torp L", "Cav",     "SP AA",  "M Arm",  "Float",  "L CAG",  "Amph",   "Gl Arm", "Gl Art", "SH Art"};
// Catches a forgotten or surplus entry at compile time. It compares lengths alone, so two swapped
// short names would still build.
static_assert(std::size(kBrigadeShort) == std::size(kBrigades));

// Each type's short description (the title line of its picture's tooltip) and description (the
// text that joins once the mouse rests). Plain texts: no '%', ';' or colour codes.
const char* const kDivisionDescs[][2] = {
    {"Foot infantry division",
     "The backbone of every army: cheap to raise, steady in defence and able to fight in any terrain. It marches "
     "slowly and lacks the weapons to stop armor on its own, so it gains most from the artillery and engineers "
     "attached to it."},
    {"Mounted cavalry division",
     "Horsemen cross poor roads faster than foot soldiers and need no fuel. They scout and screen well, but fare "
     "badly against armor and dug-in positions."},
    {"Motorized infantry division",
     "Infantry carried in lorries, quick along the roads and able to keep up with the tanks. It burns fuel for its "
     "speed and is no tougher than foot infantry once the shooting starts."},
    {"Mechanized infantry division",
     "Infantry in armored carriers, fast and hard to hurt, fit to follow the tanks through a breach and hold what "
     "they take. It is costly to build and thirsty for fuel."},
    {"Light armored division",
     "Light tanks and armored cars: fast, good at pouring through a gap and running down a beaten enemy. Their thin "
     "armor and small guns make them a poor match for anti-tank guns and heavier tanks."},
    {"Armored division",
     "Tanks that break through a front and drive deep behind it, strong in attack and hard to stop in open country. "
     "They are expensive, use much fuel and fight poorly in forests, mountains, marshes and towns."},
    {"Airborne division",
     "Light infantry dropped from transport planes behind the enemy's line to seize a province before he can react. "
     "Lightly armed and hard to supply once landed, it must be relieved quickly."},
    {"Marine division",
     "Infantry trained to land from the sea, the best troops to storm a defended beach. Away from the shore it "
     "fights as ordinary infantry at a higher cost."},
    {"Mountain infantry division",
     "Infantry trained and equipped for mountains and hills, where it attacks and defends far better than line "
     "infantry. In open country it is ordinary infantry with lighter weapons."},
    {"Garrison division",
     "Second-line troops that hold towns, ports and quiet coasts and keep order behind the front. Slow and poorly "
     "armed, it is cheap to keep but no match for a front-line division."},
    {"Headquarters",
     "A headquarters staff that directs the fighting and improves the supply of the divisions around it. It has "
     "almost no fighting strength of its own and should be kept out of battle."},
    {"Militia division",
     "Hastily raised local volunteers, quick and cheap to form. They can hold a line for a while in good ground but "
     "break easily and are of no use in attack."},
    {"Fighter wing",
     "All-round fighters that win control of the air, escort bombers and strike ground targets when needed. They do "
     "each job well enough, but none as well as an aircraft built for it."},
    {"Interceptor wing",
     "Fast-climbing fighters built to destroy enemy bombers over home ground. Short of range, they are poor escorts "
     "and of little use over the enemy's country."},
    {"Strategic bomber wing",
     "Heavy long-range bombers that strike factories, railways and resources deep in enemy country. They need fighter "
     "escort against interceptors and are of little help over the battlefield."},
    {"Tactical bomber wing",
     "Medium bombers that attack troops, airfields and supply lines behind the front. They have fair range and bomb "
     "load, but suffer badly from enemy fighters when flying without escort."},
    {"Naval bomber wing",
     "Land-based aircraft that hunt warships and convoys in coastal waters with bombs and torpedoes. Over land they "
     "are of little use, and ships with strong anti-aircraft guns punish them."},
    {"Close air support wing",
     "Dive bombers that strike enemy divisions in battle with great precision and help an attack break through. They "
     "are slow and short-ranged and fall easily to fighters."},
    {"Air transport wing",
     "Unarmed transport aircraft that carry airborne divisions to their drop and fly supplies to cut-off troops. They "
     "must be kept well away from enemy fighters."},
    {"Flying bomb",
     "A pilotless jet-driven bomb launched at targets within a short range. It is cheap and hard to stop, but each one "
     "is spent in a single strike and its aim is poor."},
    {"Ballistic rocket",
     "A long-range rocket that falls on its target faster than any defence can react. Costly and spent in a single "
     "strike, it hits industry and cities that no fighter can protect."},
    {"Battleship",
     "The heaviest gun ship of the fleet, thickly armored and able to outshoot anything afloat. It is slow and very "
     "costly to build, and needs escorts against submarines and aircraft."},
    {"Light cruiser",
     "A fast, lightly armored cruiser that scouts for the fleet, screens the capital ships and raids enemy shipping. "
     "It cannot stand up to heavier ships in a gun duel."},
    {"Heavy cruiser",
     "A cruiser with heavier guns and armor, strong enough to lead a raiding squadron or support the battle line. It "
     "is slower and costlier than a light cruiser, yet outgunned by any battleship."},
    {"Battlecruiser",
     "Battleship guns on a faster hull, bought with thinner armor. It can catch what it outguns and outrun what "
     "outguns it, but suffers heavily when battleships bring it to battle."},
    {"Destroyer flotilla",
     "Small, fast warships that screen the fleet, hunt submarines and escort convoys. They are cheap and useful "
     "everywhere, but light guns and no armor keep them out of the battle line."},
    {"Fleet carrier",
     "A carrier whose aircraft strike ships far beyond the range of any gun, the most dangerous ship in a fleet "
     "battle. It is itself easily hurt and must sail with other warships to guard it."},
    {"Escort carrier",
     "A small, slow carrier built on a merchant hull to give convoys air cover against submarines and bombers. It "
     "carries few aircraft and cannot keep up with the main fleet."},
    {"Submarine flotilla",
     "Submarines that sink convoys and lone warships from beneath the surface and are hard to find. Once destroyers "
     "or patrol aircraft have found them, they are easily sunk."},
    {"Nuclear submarine",
     "A submarine driven by an atomic reactor, able to stay submerged and at sea almost without limit. It is faster "
     "and harder to find than any older boat, and very costly to build."},
    {"Transport flotilla",
     "Merchant ships that carry divisions across the sea and put them ashore on a friendly or enemy coast. Unarmed, "
     "they need escort whenever enemy warships or aircraft are near."},
    {"Light carrier",
     "A small carrier on a cruiser hull, fast enough to sail with the fleet. Its few aircraft give cover and scout "
     "ahead, but it strikes far weaker than a fleet carrier."},
    {"Rocket interceptor wing",
     "Rocket-driven fighters that climb faster than any other aircraft to strike at bombers overhead. Their fuel "
     "lasts only minutes, so they defend little more than their own airfield."}};
// The description is read by type number in UnitFileTexts, and a shorter table would be read past
// its end. The order remains the editor's responsibility.
static_assert(std::size(kDivisionDescs) == std::size(kDivisions));

// The same for the brigades, in their order; the empty slot has none.
const char* const kBrigadeDescs[][2] = {
    {"", ""},
    {"Artillery brigade",
     "Towed field guns that add weight to a division's attack and defence against infantry. They slow the division "
     "to the pace of their tractors and horses."},
    {"Self-propelled artillery brigade",
     "Guns on tracked hulls that keep pace with armor and motorized troops. They hit as hard as towed guns without "
     "slowing the division, but burn fuel."},
    {"Rocket artillery brigade",
     "Racks of rockets that drench enemy infantry in a heavy salvo within moments. They are inaccurate and slow to "
     "reload, at their best in the opening blow of an attack."},
    {"Self-propelled rocket brigade",
     "Rocket launchers on lorries or tracks that fire a salvo and move off before the enemy can reply. They keep pace "
     "with mobile divisions, but burn fuel."},
    {"Anti-tank brigade",
     "Towed anti-tank guns that give a division the means to stop enemy armor. They add little against infantry and "
     "slow the division down."},
    {"Tank destroyer brigade",
     "Tracked anti-tank guns that hunt enemy armor and keep pace with mobile divisions. Their armor is thin and they "
     "are weak against infantry."},
    {"Light tank brigade",
     "A brigade of light tanks that lends a division punch and speed in attack. It is outclassed by heavier tanks and "
     "anti-tank guns."},
    {"Heavy tank brigade",
     "Heavily armored tanks that smash strongpoints and outshoot lighter tanks. They are slow, costly and hard to keep "
     "supplied with fuel."},
    {"Super-heavy tank brigade",
     "Enormous tanks almost proof against any gun, built to break the strongest defence. They crawl, break down often "
     "and cost as much as a whole division."},
    {"Armored car brigade",
     "Wheeled armored cars that scout ahead and give a division quick firepower along the roads. They are lightly "
     "armored and struggle away from the roads."},
    {"Anti-aircraft brigade",
     "Towed anti-aircraft guns that shield a division from bombers and ground-attack aircraft. They add little in a "
     "ground battle and slow the division down."},
    {"Military police brigade",
     "Military police who keep order in occupied provinces and hold down partisans. They are of little use at the "
     "front."},
    {"Engineer brigade",
     "Engineers who bridge rivers, clear obstacles and dig in, helping a division attack across rivers and hold its "
     "ground. They take long to train."},
    {"Carrier air group",
     "The fighters, dive bombers and torpedo planes a carrier flies to strike ships far beyond gun range. A carrier "
     "without its air group is little more than a target."},
    {"Escort fighter group",
     "Long-range fighters attached to a bomber wing to defend it from interceptors. They add weight against enemy "
     "fighters but nothing to the bombs dropped."},
    {"Anti-submarine fitting",
     "Depth charges and listening gear that let a ship find and sink submarines. It makes an escort far more "
     "dangerous to enemy boats."},
    {"Light anti-aircraft fitting",
     "Extra anti-aircraft guns for a destroyer or cruiser, to fight off bombers and torpedo planes. Screens that carry "
     "them protect the whole fleet better."},
    {"Light radar fitting",
     "A search radar for a destroyer or cruiser that finds enemy ships and aircraft at night and in poor weather. A "
     "fleet with it sees its enemy first and is seldom surprised."},
    {"Light fire control fitting",
     "Rangefinders and gun directors that make a smaller ship's guns hit more often at long range. A cheap way to "
     "win a gun duel between equals."},
    {"Light hull improvement",
     "A strengthened hull with better watertight compartments for a smaller ship. It lets the ship survive hits that "
     "would otherwise sink it."},
    {"Light torpedo fitting",
     "Better torpedo tubes and torpedoes for destroyers and cruisers. They give small ships a deadly blow against "
     "larger ones at close range."},
    {"Heavy anti-aircraft fitting",
     "Batteries of anti-aircraft guns for a battleship or carrier, to beat off air attacks on the capital ships. It is "
     "essential once enemy carriers are at sea."},
    {"Heavy radar fitting",
     "Search and gunnery radar for a capital ship, to find the enemy at long range, at night and in poor weather. Its "
     "guns open fire before the enemy can see them."},
    {"Heavy fire control fitting",
     "Rangefinders and gun directors that make a capital ship's heavy guns hit more often at long range. The first "
     "hits of a battle often decide it."},
    {"Heavy hull improvement",
     "Extra armor and underwater protection for a capital ship. It lets the ship take more punishment before it "
     "sinks."},
    {"Heavy torpedo fitting",
     "Torpedo tubes for a cruiser or capital ship. They give a deadly blow against enemy ships that come to close "
     "range."},
    {"Cavalry brigade",
     "Mounted troops attached to a division to scout and screen its flanks. They move well over poor ground but are "
     "easy prey for armor and aircraft."},
    {"Self-propelled anti-aircraft brigade",
     "Anti-aircraft guns on tracked or wheeled hulls that cover mobile divisions against air attack without slowing "
     "them. They burn fuel and add little in a ground battle."},
    {"Medium tank brigade",
     "The all-round tank of the day, balancing armor, gun and speed. It adds strong attack and toughness to any "
     "division it joins."},
    {"Floatplane",
     "A scouting seaplane carried by a cruiser or battleship and launched by catapult. It widens the ship's view of "
     "the sea around it."},
    {"Light carrier air group",
     "The smaller air group of a light carrier: fighters and a few strike aircraft for cover and scouting. It hits "
     "ships far less hard than a full carrier air group."},
    {"Amphibious tank brigade",
     "Tanks that swim ashore with the first wave of a landing to support the assault. Their armor is thinner than "
     "that of ordinary tanks."},
    {"Glider tank brigade",
     "Light tanks brought in by glider to give airborne troops armor of their own once landed. Small and thinly "
     "armored, they cannot face real tanks."},
    {"Glider artillery brigade",
     "Light guns delivered by glider to give airborne troops fire support behind the enemy's line. They hit less hard "
     "than ordinary field artillery."},
    {"Super-heavy artillery brigade",
     "Giant siege guns that batter fortresses and fortified cities. They are slow to move and set up, and of little "
     "use in a war of movement."}};
// The empty pair for slot 0 is counted too; without it each description would belong to the
// brigade before its own.
static_assert(std::size(kBrigadeDescs) == std::size(kBrigades));

// The military value of each type, what a country's strength counts (and so its war confidence).
const char* const kValues[] = {
    "10", "8",  "12", "14", "14", "20", "10", "10", "11", "4",  "2",  "4",  "8",  "8",  "10", "8",  "8",
    "8",  "1",  "4",  "5",  "20", "8",  "12", "18", "5",  "20", "8",  "5",  "10", "1",  "12", "9"};

// Held as an int because the loops count in int and compare against it. It follows the table, so a
// new type extends the loops by itself.
constexpr int kDivisionCount = sizeof kDivisions / sizeof kDivisions[0];
// The values are strings pasted into the type block as they stand. Their order is that of
// kDivisions: the sixth, 20, belongs to armor.
static_assert(sizeof kValues / sizeof kValues[0] == kDivisionCount);
// Sizes the brigade loops and the columns of the second modifier table. It includes slot 0.
constexpr int kBrigadeCount = sizeof kBrigades / sizeof kBrigades[0];

/** "light_armor" reads "Light armor". */
std::string Title(const char* keyword)
{
    // Only the first letter is raised, so "sp_rct_artillery" reads "Sp rct artillery" and "hq"
    // reads "Hq". The keyword must not be empty, as s[0] is written without a check.
    std::string s = keyword;
    for (char& c : s)
        if (c == '_')
            c = ' ';
    s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

// The class is taken from the base type: the last two types belong to the carrier and interceptor classes.
int BaseType(int type) { return type == 31 ? 26 : type == 32 ? 13 : type; }
// Numbers 0 to 11, infantry to militia, are land types. What is neither land nor naval counts as
// air, which is 12 to 20 and also 32.
bool IsLand(int type) { return BaseType(type) < 12; }
// Going through BaseType matters for 32: its own number is above 20, but its base 13 keeps it out
// of the naval group. Type 31 maps to 26 and stays in it.
bool IsNaval(int type) { return BaseType(type) >= 21; }

// What the computer builds in place of a type it may not build: a chain that ends in a type produced
// from the start (infantry 0, armor 5, interceptor 13, destroyer 25, transport 30) or at militia.
int Transmute(int type)
{
    // Each case gives just the next link, and a chain is followed by asking again. An escort
    // carrier (27) leads to carrier (26), light cruiser (22) and destroyer (25). A battlecruiser
    // (24) leads to battleship (21), heavy cruiser (23) and destroyer. A new case must not lead
    // back into its own chain, or the chain would have no end.
    switch (type) {
    case 1: case 2: case 6: case 7: case 8: return 0;
    case 3: return 2;
    case 4: return 5;
    case 9: return 11;
    case 12: case 32: return 13;
    case 14: case 16: case 17: return 15;
    case 15: return 12;
    case 22: case 23: case 28: return 25;
    case 24: return 21;
    case 21: return 23;
    case 27: case 31: return 26;
    case 26: return 22;
    case 29: return 28;
    // -1 stands for no replacement. It covers the types at the end of the chains and also those
    // outside any chain: headquarters, transport planes, flying bombs and rockets. UnitFileTexts
    // then leaves out the transmute line, so the value is never used as an index.
    default: return -1;
    }
}

// Every type a technology area's last application brings a second model of has one
// (TechFiles.cpp: infantry, armor, destroyer, interceptor, motorized, cavalry, flying bomb, submarine,
// tactical bomber).
int ModelCount(int type)
{
    // The count drives two loops in UnitFileTexts, one for the model names and one for the model
    // blocks, so names and blocks stay in step. Lowering a 2 to 1 would leave the new_model
    // command of a technology pointing at a model that is not written.
    switch (type) {
    case 0: case 1: case 2: case 5: case 13: case 15: case 19: case 25: case 28: return 2;
    // The third light armor model, number 2, is the one to which ModelBlock adds the armor line.
    // With fewer models that branch would not be reached.
    case 4: return 3;
    default: return 1;
    }
}

// 0 land, 1 air, 2 naval.
int BrigadeKind(int type)
{
    // The groups are not in one run: the carrier air group, the escort fighters and the light
    // carrier air group are 14, 15 and 31.
    if (type == 14 || type == 15 || type == 31)
        return 1;
    // The ship fittings are 16 to 26, and the floatplane, 30, was placed later in the list.
    if ((type >= 16 && type <= 26) || type == 30)
        return 2;
    // Whatever is left counts as land, including slot 0. The result indexes kKinds in
    // UnitFileTexts, so it must stay within 0 to 2.
    return 0;
}

std::string Num(int v) { return std::to_string(v); }

std::string Upper(const char* keyword)
{
    // Makes a copy, since the keyword is a literal that must not be written to. The underscores
    // stay, so "light_armor" gives LIGHT_ARMOR, which is the form the text keys use.
    std::string s = keyword;
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

/** One text row: the key, then the same English text in all ten language columns. */
std::string TextRow(const std::string& key, const std::string& text)
{
    // The text is not escaped: a semicolon in it would start a new column and a real line break a
    // new row. The trailing semicolon gives the row as many separators as the header line of the
    // table.
    std::string row = key;
    for (int language = 0; language < 10; ++language)
        row += ";" + text;
    return row + ";\n";
}

// Writes one model of a division type. kind is 0 for land, 1 for air and 2 for naval and chooses
// the set of values; type affects the cost and the special lines; model counts from 0. The caller
// must pass the kind that fits the type, as it is not checked here.
std::string ModelBlock(int kind, int type, int model)
{
    // Counts the models from 1, so that most values grow by one share per model and the first is
    // already above the base.
    const int step = model + 1;
    std::string s = "model = {\n";
    // The cost depends on the type's number modulo 5. Infantry (0) costs 2 + 0 + 1 = 3 in its
    // first model and 4 in its second; the third light armor model (type 4) costs 2 + 4 + 3 = 9.
    // The build time is 70 days, then 80, then 90.
    s += "\tcost = " + Num(2 + type % 5 + step) + "\n\tbuildtime = " + Num(60 + 10 * step) + "\n";
    // Naval types take 1 manpower and a speed of 25 in all their models. A first land model has
    // manpower 3 and speed 5, a first air model manpower 3 and speed 320.
    s += "\tmanpower = " + Num(kind == 2 ? 1 : 2 + step) + "\n\tmaxspeed = " + Num(kind == 1 ? 300 + 20 * step : kind == 2 ? 25 : 4 + step) + "\n";
    // Crews hold together longer than the air models: a naval battle lasts beyond its first rounds,
    // when the sides weigh a retreat. Land divisions hold together, and wear each other down slowly
    // enough, for a battle between two armies to last a day and more.
    s += "\tdefaultorganisation = " + Num(kind == 2 ? 50 + 5 * step : kind == 0 ? 90 + 10 * step : 20 + 5 * step) +
         "\n\tmorale = " + Num(30 + 5 * step) + "\n";
    // Land models use no fuel of their own; for them fuel comes in with the motorized brigades in
    // BrigadeBlock.
    s += "\tsupplyconsumption = 1\n\tfuelconsumption = " + Num(kind == 0 ? 0 : 1) + "\n";
    // One of three blocks is added, depending on kind. A first land model gets defensiveness 5,
    // toughness 4, soft attack 1 and hard attack 0, since hard attack is one step behind. A first
    // air model gets air attack 5, air defence 6 and range 700. A first naval model gets sea
    // attack 5, sea defence 6 and range 2500.
    if (kind == 0)
        s += "\tdefensiveness = " + Num(4 + step) + "\n\ttoughness = " + Num(3 + step) + "\n\tsoftness = 80\n"
             "\tsoftattack = " + Num(step) + "\n\thardattack = " + Num(step - 1) + "\n\tairdefence = 2\n"
             "\ttransportweight = 10\n\tspeed_cap_art = 4\n";
    else if (kind == 1)
        s += "\tairattack = " + Num(4 + step) + "\n\tairdefence = " + Num(5 + step) + "\n\tsurfacedefence = 3\n"
             "\tsoftattack = 1\n\trange = " + Num(600 + 100 * step) + "\n\tairdetectioncapability = 2\n";
    else
        s += "\tseaattack = " + Num(4 + step) + "\n\tseadefence = " + Num(5 + step) + "\n\tairdefence = 2\n"
             "\tvisibility = 40\n\trange = " + Num(2000 + 500 * step) + "\n\tdistance = 1\n"
             // Ships find one another at sea: without detection a fleet would spot none by chance.
             "\tsurfacedetectioncapability = 10\n\tsubdetectioncapability = 5\n";
    // Land models alone list equipment. The amounts are multiples of step: 100 men, 50 small arms
    // and 1 gun for the first model, twice that for the second.
    if (kind == 0)
        s += "\tequipment = {\n\t\tmanpower = " + Num(100 * step) + "\n\t\tequipment = " + Num(50 * step) +
             "\n\t\tartillery = " + Num(step) + "\n\t}\n";
    // The only default chain that crosses types would reach a third armor model, which there is not.
    if (type == 4 && model == 2)
        s += "\tarmor = 1\n";
    // These lines have to come before the closing brace so that they belong to this model.
    s += UpgradePathSampleModelLines(type, model);
    return s + "}\n";
}

// A brigade's record holds what it adds to its division: no speed or organisation of its own, and the
// values of its role (artillery fire, anti-tank fire, armour, flak, police, engineers, ship fittings).
std::string BrigadeBlock(int b)
{
    // The kind decides the manpower and the supply use below: land brigades take some of both, air
    // and naval ones take none.
    const int kind = BrigadeKind(b);
    // The engineers take longer to build than an infantry division, so a division with them waits for them.
    const int days = b == 13 ? 100 : 40 + 5 * (b % 4);
    // Written for slot 0 as well, which gets a cost of 1, 40 days and 1 manpower and nothing after
    // that.
    std::string s = "model = {\n\tcost = " + Num(1 + b % 3) + "\n\tbuildtime = " + Num(days) +
                    "\n\tmanpower = " + Num(kind == 0 ? 1 : 0) + "\n";
    // The brigades that burn fuel: self-propelled guns and rockets, tank destroyers, the tank
    // brigades, armored cars and self-propelled flak. Towed guns stay out, so a new motorized
    // brigade must be added here as well as in the switch.
    const bool motor = b == 2 || b == 4 || b == 6 || b == 7 || b == 8 || b == 9 || b == 10 || b == 28 || b == 29 ||
                       b == 32 || b == 33;
    // Collected apart from s because the supply and fuel lines go in front of these values.
    std::string values;
    // Every number from 1 to 35 has a case, so only slot 0 reaches the default. A brigade added to
    // the table without a case would be written with supply and fuel lines but no role values.
    switch (b) {
    // Towed and self-propelled artillery are given the same values; what sets them apart is the
    // fuel use from motor. The glider and super-heavy guns share them too.
    case 1: case 2: case 3: case 4: case 34: case 35:
        values = "\tsoftattack = 2\n\thardattack = 1\n\tdefensiveness = 1\n";
        break;
    // The mirror of the artillery: 2 hard attack and 1 soft attack, for the towed anti-tank guns
    // and the tank destroyers alike.
    case 5: case 6:
        values = "\thardattack = 2\n\tsoftattack = 1\n\tdefensiveness = 1\n";
        break;
    // All tank brigades and the armored cars share one set of values, whatever their weight.
    case 7: case 8: case 9: case 10: case 29: case 32: case 33:
        values = "\tsoftattack = 2\n\thardattack = 2\n\ttoughness = 2\n";
        break;
    // Towed and self-propelled flak. Number 11 works out at cost 3, 55 days and no fuel; number 28
    // at cost 2, 40 days and 0.5 fuel.
    case 11: case 28:
        values = "\tairdefence = 3\n\tairattack = 2\n";
        break;
    case 12:
        values = "\tsuppression = 2\n\tdefensiveness = 1\n";
        break;
    case 13:
        values = "\tdefensiveness = 2\n\ttoughness = 1\n";
        break;
    case 27:
        values = "\tsoftattack = 1\n\tdefensiveness = 1\n";
        break;
    // Exactly the three brigades that BrigadeKind calls air, so they also get zero supply and zero
    // manpower.
    case 14: case 15: case 31:
        values = "\tairattack = 2\n\tairdefence = 1\n";
        break;
    case 16:
        values = "\tsubattack = 2\n";
        break;
    // The small and the large fitting of one sort share a case here and in the next ones, so a
    // large radar adds no more than a small one.
    case 17: case 22:
        values = "\tairdefence = 2\n";
        break;
    // The floatplane counts with the radars, as another means of seeing.
    case 18: case 23: case 30:
        values = "\tvisibility = 10\n";
        break;
    // Fire control and torpedoes both raise sea attack by 1.
    case 19: case 21: case 24: case 26:
        values = "\tseaattack = 1\n";
        break;
    // The two hull improvements are the only fittings that raise sea defence.
    case 20: case 25:
        values = "\tseadefence = 1\n";
        break;
    default:
        break;
    }
    // Slot 0 is left without these lines, so an empty brigade slot adds no supply or fuel use.
    // Land brigades use 0.2 supply, and the motorized ones 0.5 fuel on top.
    if (b != 0)
        s += "\tsupplyconsumption = " + std::string(kind == 0 ? "0.2" : "0") + "\n\tfuelconsumption = " +
             std::string(motor ? "0.5" : "0") + "\n" + values;
    return s + "}\n";
}

}  // namespace

// The unit screens' own texts: the equipment kinds and their ledger lines, the loss and equipment
// lists, the leaders' ranks, traits and tooltip, the missions and their panel, the composition seen
// through fog, the supply and attrition lines, brigade attachments and production series.
const char* const kEquipmentNames[][3] = {
    {"MANPOWER", "Men", "Manpower"},           {"EQUIPMENT", "Small arms", "Small arms"},
    {"ARTILLERY", "Guns", "Artillery"},        {"HEAVY_ARTILLERY", "Heavy guns", "Heavy artillery"},
    {"ANTI_AIR", "Flak guns", "Anti-aircraft guns"}, {"ANTI_TANK", "Anti-tank guns", "Anti-tank guns"},
    {"HORSES", "Horses", "Horses"},            {"TRUCKS", "Trucks", "Trucks"},
    {"HALFTRACKS", "Half-tracks", "Half-tracks"}, {"ARMORED_CARS", "Armoured cars", "Armoured cars"},
    {"LIGHT_ARMOR", "Light tanks", "Light tanks"}, {"MEDIUM_ARMOR", "Medium tanks", "Medium tanks"},
    {"HEAVY_ARMOR", "Heavy tanks", "Heavy tanks"}, {"TANK_DESTROYER", "Tank destroyers", "Tank destroyers"},
    {"SP_ARTILLERY", "Self-propelled guns", "Self-propelled guns"}, {"FIGHTERS", "Fighters", "Fighters"},
    {"HEAVY_FIGHTERS", "Heavy fighters", "Heavy fighters"},
    {"ROCKET_INTERCEPTORS", "Rocket interceptors", "Rocket interceptors"}, {"BOMBERS", "Bombers", "Bombers"},
    {"HEAVY_BOMBERS", "Heavy bombers", "Heavy bombers"}, {"TRANSPORT_PLANES", "Transport planes", "Transport planes"},
    {"FLOATPLANE", "Floatplanes", "Floatplanes"}, {"HELICOPTERS", "Autogiros", "Autogiros"},
    {"ROCKETS", "Rockets", "Rockets"},         {"BALLOONS", "Barrage balloons", "Barrage balloons"},
    {"CONV_TRANS", "Convoy transports", "Convoy transports"}, {"CONV_ESC", "Convoy escorts", "Convoy escorts"},
    {"TRANSPORT", "Troop ships", "Troop ships"}, {"BATTLESHIP", "Battleships", "Battleships"},
    {"BATTLECRUISER", "Battlecruisers", "Battlecruisers"}, {"HEAVY_CRUISER", "Heavy cruisers", "Heavy cruisers"},
    {"CARRIER", "Carriers", "Carriers"},       {"ESCORT_CARRIER", "Escort carriers", "Escort carriers"},
    {"LIGHT_CRUISER", "Light cruisers", "Light cruisers"}, {"DESTROYER", "Destroyers", "Destroyers"},
    {"SUBMARINE", "Submarines", "Submarines"}, {"NUCLEAR_SUBMARINE", "Atomic submarines", "Atomic submarines"},
};

// Key and text pairs, passed to TextRow unchanged. The doubled backslash puts the two characters
// \n into the file; a real line break would cut the row in two. The % sequences are likewise
// stored as they stand, so an edit must keep their number, order and types for whoever fills them
// in.
const char* const kUnitScreenTexts[][2] = {
    {"LOSSES_TAKEN_HEADER", "\\nOur losses:\\n"},
    {"LOSSES_TAKEN_LINE", "%s: %d\\n"},
    {"LOSSES_NEUTRAL_HEADER", "\\nLost on neutral ground:\\n"},
    {"LOSSES_NEUTRAL_LINE", "%s: %d\\n"},
    {"LOSSES_INFLICTED_HEADER", "\\nLosses we inflicted:\\n"},
    {"LOSSES_INFLICTED_LINE", "%s: %d\\n"},
    {"EQUIPMENT_LIST_HEADER_STYLE_0", "Equipment:\\n"},
    {"EQUIPMENT_LIST_TEXT_STYLE_0", "%s: %d\\n"},
    {"EQUIPMENT_LIST_HEADER_STYLE_1", "Equipment (present / full):\\n"},
    {"EQUIPMENT_LIST_TEXT_STYLE_1", "%s: %d / %d\\n"},
    {"EQUIPMENT_LIST_HEADER_STYLE_2", "Equipment (present / full, missing):\\n"},
    {"EQUIPMENT_LIST_TEXT_STYLE_2", "%s: %d / %d, %d missing\\n"},
    {"RANKNAME_1", "Major General"},
    {"RANKNAME_2", "Lieutenant General"},
    {"RANKNAME_3", "General"},
    {"RANKNAME_4", "Field Marshal"},
    {"RANKNAME_N1", "Rear Admiral"},
    {"RANKNAME_N2", "Vice Admiral"},
    {"RANKNAME_N3", "Admiral"},
    {"RANKNAME_N4", "Grand Admiral"},
    {"RANKNAME_A1", "Air Vice Marshal"},
    {"RANKNAME_A2", "Air Marshal"},
    {"RANKNAME_A3", "Air Chief Marshal"},
    {"RANKNAME_A4", "Marshal of the Air Force"},
    {"GENERAL", "General"},
    {"ADMIRAL", "Admiral"},
    {"COMMANDER", "Air commander"},
    {"CANCOMMAND", "Commands up to %d divisions"},
    {"CANCOMMANDN", "Commands up to %d ships"},
    {"CANCOMMANDA", "Commands up to %d air wings"},
    {"LEADER_SKILL", "Skill %d"},
    {"LEADER_EXP", "Experience to the next skill: %.0f\\%%"},
    {"LEADER_RETIREMENT", "Retires in %d"},
    {"TRAIT_LOGWIZ", "Logistics wizard"},
    {"TRAIT_DEFDOC", "Defensive doctrine"},
    {"TRAIT_OFFDOC", "Offensive doctrine"},
    {"TRAIT_WINSPE", "Winter specialist"},
    {"TRAIT_TRICKS", "Trickster"},
    {"TRAIT_ENGINE", "Engineer"},
    {"TRAIT_FORBUS", "Fortress buster"},
    {"TRAIT_PNZLED", "Panzer leader"},
    {"TRAIT_COMMAN", "Commando"},
    {"TRAIT_OLDGRD", "Old guard"},
    {"TRAIT_SEAWOL", "Sea wolf"},
    {"TRAIT_BLKRUN", "Blockade runner"},
    {"TRAIT_SUPTAC", "Superior tactician"},
    {"TRAIT_SPOTTE", "Spotter"},
    {"TRAIT_TNKBUS", "Tank buster"},
    {"TRAIT_CRPBOM", "Carpet bomber"},
    {"TRAIT_NGHTFL", "Night flyer"},
    {"TRAIT_FLTDES", "Fleet destroyer"},
    {"TRAIT_DSRFOX", "Desert fox"},
    {"TRAIT_JUNGLE", "Jungle rat"},
    {"TRAIT_URBAN", "Urban fighter"},
    {"TRAIT_FOREST", "Forest fighter"},
    {"TRAIT_MOUNTAIN", "Mountaineer"},
    {"TRAIT_HILLS", "Hill fighter"},
    {"TRAIT_COUNTER", "Counter-attacker"},
    {"TRAIT_ASSAULT", "Assaulter"},
    {"TRAIT_ENCIRCL", "Encircler"},
    {"TRAIT_AMBUSH", "Ambusher"},
    {"TRAIT_DELAY", "Delaying expert"},
    {"TRAIT_TATICAL", "Master of withdrawal"},
    {"TRAIT_BREAK", "Breakthrough expert"},
    {"MISSION_NONE", "No mission"},
    {"MISSION_ATTACK", "Attack"},
    {"MISSION_REBASE", "Rebase"},
    {"MISSION_STRAT_REDEPLOY", "Strategic redeployment"},
    {"MISSION_SUPPORT_ATTACK", "Support attack"},
    {"MISSION_SUPPORT_DEFENSE", "Support defence"},
    {"MISSION_RESERVES", "Reserves"},
    {"MISSION_ANTI_PARTISAN_DUTY", "Anti-partisan duty"},
    {"MISSION_PLANNED_DEFENSE", "Planned defence"},
    {"MISSION_AIR_SUPERIORITY", "Air superiority"},
    {"MISSION_GROUND_ATTACK", "Ground attack"},
    {"MISSION_INTERDICTION", "Interdiction"},
    {"MISSION_STRATEGIC_BOMBARDMENT", "Strategic bombing"},
    {"MISSION_LOGISTICAL_STRIKE", "Logistical strike"},
    {"MISSION_RUNWAY_CRATERING", "Runway cratering"},
    {"MISSION_INSTALLATION_STRIKE", "Installation strike"},
    {"MISSION_NAVAL_STRIKE", "Naval strike"},
    {"MISSION_PORT_STRIKE", "Port strike"},
    {"MISSION_CONVOY_AIR_RAIDING", "Convoy air raiding"},
    {"MISSION_AIR_SUPPLY", "Air supply"},
    {"MISSION_AIRBORNE_ASSAULT", "Airborne assault"},
    {"MISSION_NUKE", "Atomic strike"},
    {"MISSION_AIR_SCRAMBLE", "Scramble"},
    {"MISSION_CONVOY_RAIDING", "Convoy raiding"},
    {"MISSION_ASW", "Submarine hunt"},
    {"MISSION_NAVAL_INTERDICTION", "Naval interdiction"},
    {"MISSION_SHORE_BOMBARDMENT", "Shore bombardment"},
    {"MISSION_AMPHIBOUS_ASSAULT", "Amphibious assault"},
    {"MISSION_SEA_TRANSPORT", "Sea transport"},
    {"MISSION_NAVAL_COMBAT_PATROL", "Combat patrol"},
    {"MISSION_NAVAL_PORT_STRIKE", "Carrier port strike"},
    {"MISSION_NAVAL_AIRBASE_STRIKE", "Carrier air base strike"},
    {"MISSION_SNEAK_MOVE", "Sneak move"},
    {"MISSION_NAVAL_SCRAMBLE", "Sortie"},
    {"MISSION_DESC_ATTACK", "Move into the target province and fight whoever holds it."},
    {"MISSION_DESC_REBASE", "Fly to another air base."},
    {"MISSION_DESC_REBASE_NAVAL", "Sail to another port."},
    {"MISSION_DESC_STRAT_REDEPLOY", "Move by rail, far from the front, at the cost of transport capacity."},
    {"MISSION_DESC_SUPPORT_ATTACK", "Join the attacks made into the target province."},
    {"MISSION_DESC_SUPPORT_DEFENSE", "Join the defence of the provinces next to this one."},
    {"MISSION_DESC_RESERVES", "Wait behind the lines, ready to move faster where needed."},
    {"MISSION_DESC_ANTI_PARTISAN_DUTY", "Hunt partisans and keep order in the province."},
    {"MISSION_DESC_PLANNED_DEFENSE", "Dig in along a prepared line and hold it."},
    {"MISSION_DESC_AIR_SUPERIORITY", "Clear the skies of the target area of enemy aircraft."},
    {"MISSION_DESC_GROUND_ATTACK", "Strike the enemy's troops in the target area."},
    {"MISSION_DESC_INTERDICTION", "Strike enemy troops on the move in the target area."},
    {"MISSION_DESC_STRATEGIC_BOMBARDMENT", "Bomb the enemy's factories in the target area."},
    {"MISSION_DESC_LOGISTICAL_STRIKE", "Bomb the enemy's supply lines in the target area."},
    {"MISSION_DESC_RUNWAY_CRATERING", "Bomb the enemy's air bases in the target area."},
    {"MISSION_DESC_INSTALLATION_STRIKE", "Bomb the enemy's installations in the target area."},
    {"MISSION_DESC_NAVAL_STRIKE", "Attack enemy ships in the target area."},
    {"MISSION_DESC_PORT_STRIKE", "Attack enemy ships lying in port."},
    {"MISSION_DESC_CONVOY_AIR_RAIDING", "Attack enemy convoys from the air."},
    {"MISSION_DESC_AIR_SUPPLY", "Fly supplies to our troops in the target area."},
    {"MISSION_DESC_AIRBORNE_ASSAULT", "Drop paratroopers on the target province."},
    {"MISSION_DESC_NUKE", "Drop an atomic bomb on the target province."},
    {"MISSION_DESC_AIR_SCRAMBLE", "Take off against enemy aircraft that come near."},
    {"MISSION_DESC_CONVOY_RAIDING", "Sink enemy convoys in the target area."},
    {"MISSION_DESC_ASW", "Hunt enemy submarines in the target area."},
    {"MISSION_DESC_NAVAL_INTERDICTION", "Stop enemy fleets passing through the target area."},
    {"MISSION_DESC_SHORE_BOMBARDMENT", "Shell the enemy's troops on the coast."},
    {"MISSION_DESC_AMPHIBOUS_ASSAULT", "Carry troops to a hostile shore and land them."},
    {"MISSION_DESC_SEA_TRANSPORT", "Carry troops to a friendly port."},
    {"MISSION_DESC_NAVAL_COMBAT_PATROL", "Patrol the target area and engage enemy ships."},
    {"MISSION_DESC_NAVAL_PORT_STRIKE", "Send the carriers' aircraft against an enemy port."},
    {"MISSION_DESC_NAVAL_AIRBASE_STRIKE", "Send the carriers' aircraft against an enemy air base."},
    {"MISSION_DESC_SNEAK_MOVE", "Sail unseen, avoiding the enemy."},
    {"MISSION_DESC_NAVAL_SCRAMBLE", "Put to sea against enemy ships that come near."},
    {"MISSION_RETREAT", "Retreating"},
    {"MISSION_DEFEND", "Defending"},
    {"MISSION_MOVE", "Moving"},
    {"HAVE_NO_MISSION", "No mission"},
    {"MISSION_TARGET", "Target: %s"},
    {"MISSION_ALL", "Day and night"},
    {"MISSION_NIGHTS", "At night only"},
    {"MISSION_DAYS", "By day only"},
    {"MISSION_UNTIL_DEATH", "Until destroyed"},
    {"MISSION_PERC", "Until strength falls below %.0f\\%%"},
    {"MISSION_PERC_2", "Until strength falls below %.0f%% or organisation below %.0f\\%%"},
    {"MISSION_NO_RETURN", "Stays at the target"},
    {"MISSION_RETURN", "Returns to %s"},
    {"MISSION_ATT_CONVOYS", "Attacks convoys"},
    {"MISSION_DISENGAGE_FROM_COMBAT", "Breaks off combat"},
    {"MISSION_PERC_PD", "Holds %s while organisation stays above %.0f\\%%"},
    {"MISSION_STARTED", "Under way"},
    {"MISSION_STARTAT", "Starts on %s"},
    {"MISSION_ENDAT", "Ends on %s"},
    {"MISSION_SUBTASK", "On the way to %s"},
    {"UIW_ETA", "Arrives on %s"},
    {"MISSION_BADWEATHER", "Grounded by bad weather"},
    {"T_CAPITAL_SHIP", "capital ship"},
    {"T_CAPITAL_SHIPS", "capital ships"},
    {"T_SQUADRON", "squadron"},
    {"T_SQUADRONS", "squadrons"},
    {"T_AIR_DIVISION", "air wing"},
    {"T_AIR_DIVISIONS", "air wings"},
    {"T_AIR_WING", "air group"},
    {"T_AIR_WINGS", "air groups"},
    {"T_ARMY_CORPS", "army corps"},
    {"T_DIVISION", "division"},
    {"T_DIVISIONS", "divisions"},
    {"T_BOMBER", "Bomber"},
    {"NAME_FIGHTER", "Fighter"},
    {"CORE_SCREENS", "%d capital ships, %d screens"},
    {"NU_ATTRITION_I7", "In port: the fleet suffers no attrition."},
    {"NU_ATTRITION_I8", "Near our own coast: the fleet suffers no attrition."},
    {"NU_ATTRITION_I0", "At sea, far from our ports:\\n"},
    {"NU_ATTRITION_I5", "The sea takes %d%% more than the fleet can bear.\\n"},
    {"NU_ATTRITION_D", "Ships wear out at sea, away from their own ports and coasts."},
    {"ESE_SUPPLY_EFFICIENCY", "Supply efficiency: %.0f\\%%"},
    {"ESE_INFRA", "Infrastructure: %.0f\\%%"},
    {"ESE_OFFENSIVE", "Offensive: %+.0f\\%%"},
    {"ESE_LW", "Logistics wizard: %+.0f\\%%"},
    {"ESE_HQ", "Headquarters: %+.0f\\%%"},
    {"ESE_TOTAL_BASE", "Base: (%.0f%% + %.0f\\%%) / 2"},
    {"ESE_TOTAL_OFFENSIVE_BONUS", "Offensive bonus: %+.0f\\%%"},
    {"ESE_TOTAL_LOGISTIC_WIZARD_BONUS", "Logistics wizard bonus: %+.0f\\%%"},
    {"ESE_TOTAL_HQ_BONUS", "Headquarters bonus: %+.0f\\%%"},
    {"ATTACHTOTHIS", "Brigades this division can take:\\n"},
    {"ATTACHTHIS", "Divisions that can take this brigade:\\n"},
    {"NOPOSSBRIGADE", "This division takes no brigades."},
    {"NEXTPART", "Next unit on %s\\n"},
    {"SERIESFINISHED", "Series complete on %s"},
    {"CURR_GEARINGBONUS", "Gearing bonus: %.0f%% (at most %.0f\\%%)"},
    {"CIW_TRANSPORTS", "Convoy transports"},
    {"CIW_ESCORTS", "Convoy escorts"},
};

// Returns pairs of game path and text and writes nothing to disk itself. The division and brigade
// loops build their type list and, alongside it, the rows of the shared text table; two more loops
// then make one model file per type. The result holds 75 entries: two type lists, 33 division
// files, 36 brigade files, two modifier tables, the texts and the convoy figures.
std::vector<std::pair<std::string, std::string>> UnitFileTexts()
{
    std::vector<std::pair<std::string, std::string>> files;
    std::string types = "# Division types: class, picture, list order, production at the start and names.\n";
    types += LedgerEyrBlock();
    // The names are keys of the text table written below.
    std::string texts = "#TAG;Language 0;Language 1;Language 2;Language 3;Language 4;Language 5;Language 6;Language "
                        "7;Language 8;Language 9;\n";
    // The four group names of the ledger. A key used in any block needs a row in this table.
    texts += TextRow("EYR_INFANTRY", "Infantry") + TextRow("EYR_ARMOR", "Armor") + TextRow("EYR_SHIPS", "Ships") +
             TextRow("EYR_AIRCRAFT", "Aircraft");
    // Each equipment kind gets two rows: EQ_MANPOWER reads "Men" from the second column, and
    // EYR_EQ_MANPOWER reads "Manpower" from the third.
    for (const auto& row : kEquipmentNames)
        texts += TextRow(std::string("EQ_") + row[0], row[1]) + TextRow(std::string("EYR_EQ_") + row[0], row[2]);
    for (const auto& row : kUnitScreenTexts)
        texts += TextRow(row[0], row[1]);
    // The ledger's names of the units' weather, night and terrain modifiers.
    static const char* const kConditions[][2] = {
        {"CLEAR", "Clear weather"}, {"BLIZZARD", "Blizzard"}, {"SNOW", "Snow"},     {"FROZEN", "Frozen ground"},
        {"RAIN", "Rain"},           {"STORM", "Storm"},       {"MUDDY", "Mud"},     {"NIGHT", "Night"},
        {"PLAIN", "Plains"},        {"DESERT", "Desert"},     {"MOUNTAIN", "Mountains"}, {"HILL", "Hills"},
        {"FOREST", "Forest"},       {"JUNGLE", "Jungle"},     {"SWAMP", "Marsh"},   {"URBAN", "Urban"}};
    // Combined with the 16 conditions above into 48 rows. SNOW and ATTACK, for example, give the
    // key EYR_SNOW_ATTACK with the text "Snow: attack".
    static const char* const kAspects[][2] = {{"ATTACK", "attack"}, {"DEFENSE", "defence"}, {"MOVE", "movement"}};
    for (const auto& aspect : kAspects)
        for (const auto& condition : kConditions)
            texts += TextRow(std::string("EYR_") + condition[0] + "_" + aspect[0],
                             std::string(condition[1]) + ": " + aspect[1]);
    // One round per division type writes its block into types and its names into texts. The two go
    // together, because the block refers to its names by key.
    for (int t = 0; t < kDivisionCount; ++t) {
        // Infantry, armor, interceptor, destroyer and transport. The chains in Transmute end in
        // these or at militia, so a change here has to be checked against them.
        const bool produced = t == 0 || t == 5 || t == 13 || t == 25 || t == 30;
        // type names the class and sprite the type's own picture: the light carrier is written
        // with type = carrier but keeps its own sprite. The same number serves as both priorities,
        // so the lists follow the order of kDivisions. The transmute line is left out when
        // Transmute returns a negative number.
        types += std::string(kDivisions[t]) + " = {\n\ttype = " + kDivisions[BaseType(t)] + "\n\tsprite = " + kSprites[t] +
                 "\n\tlist_prio = " + Num(t) + "\n\tgfx_prio = " + Num(t) + UnitPageUiPriority(kDivisions[t]) + LedgerEyrColumn(kDivisions[t]) + "\n\tvalue = " + kValues[t] +
                 "\n\tproduction = " + (produced ? "yes" : "no") +
                 (Transmute(t) >= 0 ? std::string("\n\ttransmute = ") + kDivisions[Transmute(t)] : std::string()) +
                 // The garrison names itself its class's representative: the type built for the class.
                 (t == 9 ? "\n\tgarrison = yes" : "") +
                 "\n\tname = \"NAME_" + Upper(kDivisions[t]) + "\"\n\tshort_name = \"SHORT_NAME_" + Upper(kDivisions[t]) +
                 "\"\n\tdesc = \"DESC_" + Upper(kDivisions[t]) + "\"\n\tshort_desc = \"SHORT_DESC_" +
                 Upper(kDivisions[t]) + "\"\n}\n";
        // Full and short name are the same text under two keys. In kDivisionDescs the short
        // description is at index 0 and the long one at index 1.
        texts += TextRow("NAME_" + Upper(kDivisions[t]), Title(kDivisions[t])) +
                 TextRow("SHORT_NAME_" + Upper(kDivisions[t]), Title(kDivisions[t])) +
                 TextRow("DESC_" + Upper(kDivisions[t]), kDivisionDescs[t][1]) +
                 TextRow("SHORT_DESC_" + Upper(kDivisions[t]), kDivisionDescs[t][0]);
        // The key counts models from 0 and the visible name from 1: MODEL_4_2 reads "Light armor
        // 3".
        for (int m = 0; m < ModelCount(t); ++m)
            texts += TextRow("MODEL_" + Num(t) + "_" + Num(m), Title(kDivisions[t]) + " " + Num(m + 1));
    }
    // The vector receives a copy, so text added to types after this point would not reach the
    // file.
    files.emplace_back("db\\units\\division_types.txt", types);

    std::string brigades = "# Brigade types: kind, list order, role and names.\n";
    // Indexed by BrigadeKind, so the order must remain land, air, naval.
    static const char* const kKinds[] = {"land", "air", "naval"};
    for (int b = 0; b < kBrigadeCount; ++b) {
        // The empty brigade gets priority -1, below all the others, which use their own number.
        brigades += std::string(kBrigades[b]) + " = {\n\ttype = " + kKinds[BrigadeKind(b)] + "\n\tlist_prio = " +
                    Num(b == 0 ? -1 : b) + "\n";
        // These three marks are set by number, so they depend on the order of kBrigades: 13 is the
        // engineers, 14 the carrier air group and 15 the escort fighters. The light carrier air
        // group, 31, carries no mark.
        if (b == 13)
            brigades += "\tengineer = yes\n";
        if (b == 14)
            brigades += "\tcag = yes\n";
        if (b == 15)
            brigades += "\tescort = yes\n";
        brigades += "\tname = \"BRIG_NAME_" + Upper(kBrigades[b]) + "\"\n";
        // Slot 0 has empty strings in both tables, so neither the keys nor their rows are written
        // for it.
        if (b != 0) {
            brigades += "\tshort_name = \"BRIG_SHORT_" + Upper(kBrigades[b]) + "\"\n";
            texts += TextRow("BRIG_SHORT_" + Upper(kBrigades[b]), kBrigadeShort[b]);
            // Both description keys are written together with their rows below; leaving out either
            // side would give a key without a text.
            brigades += "\tdesc = \"BRIG_DESC_" + Upper(kBrigades[b]) + "\"\n\tshort_desc = \"BRIG_SHORT_DESC_" +
                        Upper(kBrigades[b]) + "\"\n";
            texts += TextRow("BRIG_DESC_" + Upper(kBrigades[b]), kBrigadeDescs[b][1]) +
                     TextRow("BRIG_SHORT_DESC_" + Upper(kBrigades[b]), kBrigadeDescs[b][0]);
        }
        brigades += "}\n";
        // Outside the condition, so slot 0 is named too: BRIG_NAME_NONE reads "None". Brigades
        // have a single model, hence the fixed _0 in the key and the 1 in the name.
        texts += TextRow("BRIG_NAME_" + Upper(kBrigades[b]), Title(kBrigades[b])) +
                 TextRow("BRIG_MODEL_" + Num(b) + "_0", Title(kBrigades[b]) + " 1");
    }
    files.emplace_back("db\\units\\brigade_types.txt", brigades);

    // A second pass over the types, now for one model file each. It adds nothing to the text
    // table, as the model names were written in the first pass.
    for (int t = 0; t < kDivisionCount; ++t) {
        // Turns the two tests into the kind that ModelBlock expects. Air is what remains when both
        // fail, as with type 32.
        const int kind = IsLand(t) ? 0 : IsNaval(t) ? 2 : 1;
        std::string text;
        // Models are written in ascending order, because the blocks carry no number of their own
        // and only their position tells them apart.
        for (int m = 0; m < ModelCount(t); ++m)
            text += ModelBlock(kind, t, m);
        // Every land type may take artillery or engineers, but infantry may carry two brigades and
        // the others one. The names must be keywords from kBrigades.
        if (kind == 0) {
            text += "allowed_brigades = artillery\nallowed_brigades = engineer\n";
            text += "max_allowed_brigades = " + Num(t == 0 ? 2 : 1) + "\n";
        } else if (t == 21) {
            // The battleship is the one ship type that is given a brigade here, the large radar.
            text += "allowed_brigades = naval_radar_l\n";
        }
        // Infantry alone has an upgrade into another type. The target is a keyword of kDivisions,
        // and the two factors are written as fixed text.
        if (t == 0)
            text += "upgrade = {\n\ttype = motorized\n\tupgrade_cost_factor = 0.5\n\tupgrade_time_factor = 0.8\n}\n";
        // The file carries the same keyword as the type's block in division_types.txt, so renaming
        // a type changes both through the table.
        files.emplace_back(std::string("db\\units\\divisions\\") + kDivisions[t] + ".txt", text);
    }
    // Runs from slot 0, so a none.txt is written as well. It holds one block without role values.
    for (int b = 0; b < kBrigadeCount; ++b) {
        std::string text = BrigadeBlock(b);
        // The artillery brigade is the only one marked detachable.
        if (b == 1)
            text += "detachable = yes\n";
        files.emplace_back(std::string("db\\units\\brigades\\") + kBrigades[b] + ".txt", text);
    }

    // 51 rows of modifiers, one column per type; all start at 0 but the first.
    for (int table = 0; table < 2; ++table) {
        // The first round covers the division types and the second the brigades. Everything below
        // picks its table by the same test, so header and cells have the same number of columns.
        const int columns = table == 0 ? kDivisionCount : kBrigadeCount;
        std::string csv = "Modifier;";
        // The column names come from the keyword table in number order, which is also the order of
        // the cells. Each name ends with a semicolon, as each cell does.
        for (int c = 0; c < columns; ++c)
            csv += std::string(table == 0 ? kDivisions[c] : kBrigades[c]) + ";";
        csv += "\n";
        // Rows are named slot_0 to slot_50. Row 0 holds 1 in each column and the other fifty hold
        // 0.
        for (int row = 0; row < 51; ++row) {
            csv += "slot_" + Num(row) + ";";
            for (int c = 0; c < columns; ++c)
                csv += Num(row == 0 ? 1 : 0) + ";";
            csv += "\n";
        }
        files.emplace_back(table == 0 ? "db\\units\\modifiers.csv" : "db\\units\\brigade_modifiers.csv", csv);
    }
    // Must come after the division and brigade loops, which add rows to texts; a row appended
    // later would be lost. The #EOF line closes the table.
    files.emplace_back("config\\models.csv", texts + "#EOF;;;;;;;;;;;\n");
    // The convoy kinds' production figures: one block per kind.
    files.emplace_back("db\\convoy_costs.txt",
                       "# Manpower, build time in days, daily cost and ships per order of each convoy kind.\n"
                       "transports = {\n\tmanpower = 0.5\n\tbuildtime = 60\n\tcost = 1.5\n\tsize = 10\n}\n"
                       "escorts = {\n\tmanpower = 1\n\tbuildtime = 90\n\tcost = 2\n\tsize = 5\n}\n");
    return files;
}
