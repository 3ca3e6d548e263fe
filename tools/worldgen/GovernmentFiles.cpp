/*
 * Builds the contents of the government data files in memory: an ideology grid, a table of policy
 * slider effects, the minister personalities, one minister file per country and a table of display
 * texts. GovernmentFileTexts is the way in and hands back pairs of path and text, without writing
 * to disk itself. Behind it, small builders turn constant tables and a few formulas into lines
 * closed by semicolons, and they share no changing state, so they can run in any order. What ties
 * them together is wording and position: personality traits, text keys and slider numbers recur
 * across the builders and have to agree.
 */
#include "GovernmentFiles.h"

#include <cstdio>
#include <string>

namespace {

// CategoryAt returns an index into this list, so the order is part of its logic: moving a code
// here changes the grid unless the numbers there move too. The category names in GovernmentTexts
// are listed in the same order.
const char* const kCodes[10] = {"NS", "FA", "PA", "SC", "ML", "SL", "SD", "LWR", "LE", "ST"};

/** The category at stored democratic d and political_left p: the left side high p. */
int CategoryAt(int d, int p)
{
    // The democratic half splits on p alone. Since p runs from 0 to 9, its bands are 7 to 9, 5 to
    // 6, 3 to 4 and 0 to 2. For example d 9 with p 6 gives 5, which is SL.
    if (d >= 5)
        return p >= 7 ? 6 : p >= 5 ? 5 : p >= 3 ? 4 : 3;
    // From here on d is 0 to 4, and both outer bands grow more extreme as d falls. On the left d 4
    // gives LWR, d 2 or 3 gives LE, and d 0 or 1 gives ST.
    if (p >= 7)
        return d < 2 ? 9 : d < 4 ? 8 : 7;
    // The right side mirrors the left with the same steps of d: 4 gives PA, 2 or 3 gives FA, 0 or
    // 1 gives NS.
    if (p <= 2)
        return d < 2 ? 0 : d < 4 ? 1 : 2;
    // What remains is d below 5 with p from 3 to 6, the undemocratic centre, which is PA whatever
    // d is.
    return 2;
}

// Writes ten rows of ten codes with the highest values first, so the top left cell is the most
// democratic and most left-leaning one.
std::string IdeologyMatrixText()
{
    std::string text = "#;Rows: democratic 10 down to 1; columns: political left 10 down to 1;\n";
    // The grid runs downwards, so 9 - r and 9 - c turn a row and column into stored values 0 to 9,
    // one less than the shown 1 to 10. Row 0 has d 9 and reads SD;SD;SD;SL;SL;ML;ML;SC;SC;SC;
    // while row 9 has d 0 and reads ST;ST;ST;PA;PA;PA;PA;NS;NS;NS;
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 10; ++c)
            text += std::string(kCodes[CategoryAt(9 - r, 9 - c)]) + ";";
        text += "\n";
    }
    text += "EOF;\n";
    return text;
}

// Two decimals are needed because the multipliers move in steps of 0.01, which one decimal would
// round away. The decimal sign follows the C locale in force.
std::string Number(double v)
{
    char buffer[32];
    // snprintf never writes past the buffer. The longest value Contribution yields is -25.00, far
    // below the 32 characters.
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    return buffer;
}

/** What slider s at shown position 1..10 (stored p) adds to effect e. */
double Contribution(int s, int e, int p)
{
    // Stored position 4, shown as 5, is the neutral point of the scaled effects below: p - 4 runs
    // from -4 to 5, so the upper end reaches one step further than the lower. The order of the
    // tests matters, since the special numbers must be caught before the general e % 7 rule would
    // hand them to another slider.
    if (e <= 4)
        return s == 0 ? 1.0 : 0.0;  // every country may ally, claim and guarantee
    // A switch rather than a scale: stored 5 to 9, shown as 6 to 10, gives 1, and lower positions
    // give 0. By the general rule effect 30 would belong to slider 2, as 30 % 7 is 2.
    if (e == 30)
        return s == 6 && p >= 5 ? 1.0 : 0.0;  // interventionist countries pay a price to declare war
    // Two points a step on the last slider, from -8 at the lowest position to 10 at the highest.
    if (e == 31)
        return s == 6 ? (p - 4) * 2.0 : 0.0;
    // The sign is turned round: the first slider gives 20 at its lowest position and -25 at its
    // highest.
    if (e == 32)
        return s == 0 ? (p - 4) * -5.0 : 0.0;
    // These effects are added in half points, from -2 to 2.5, rather than in hundredths. The
    // remainder still picks the slider: 14, 28 and 35 fall to slider 0, 33 to slider 5 and 34 to
    // slider 6.
    if (e == 14 || e == 28 || e >= 33)
        return e % 7 == s ? (p - 4) * 0.5 : 0.0;
    // Multipliers: one slider each, one percent a step.
    return e % 7 == s ? (p - 4) * 0.01 * (s % 2 == 0 ? 1.0 : -1.0) : 0.0;
}

// Writes seven blocks, one a slider, each made of a heading, a column line, 36 effect rows and a
// RULE line. Here the positions run upwards from 1 to 10, the opposite way to the ideology grid.
std::string PolicyEffectsText()
{
    static const char* const sliders[7] = {"Democratic", "Political left", "Freedom", "Free market",
                                           "Professional army", "Defense lobby", "Interventionism"};
    // One number a slider, in the order of the names above, written as it stands on the RULE line
    // that closes the block. The Free market block, for instance, ends with RULE;-1;
    static const int rules[7] = {1, 1, 2, -1, 2, 2, 1};
    std::string text;
    for (int s = 0; s < 7; ++s) {
        text += std::string("#;") + sliders[s] + ";\n";
        text += "#effect;1;2;3;4;5;6;7;8;9;10;\n";
        // Every block lists all 36 effects, including those its slider leaves at 0.00, so the rows
        // sit at the same place in each block. Raising the bound would put the new effects under
        // the half-point rule, because Contribution treats everything from 33 up that way.
        for (int e = 0; e < 36; ++e) {
            text += "EFFECT_" + std::to_string(e) + ";";
            // The loop counts stored positions, so p 0 fills the column headed 1. For the last
            // slider EFFECT_31 starts at -8.00 and climbs by 2.00 to 10.00.
            for (int p = 0; p < 10; ++p)
                text += Number(Contribution(s, e, p)) + ";";
            text += "\n";
        }
        text += "RULE;" + std::to_string(rules[s]) + ";\n";
    }
    text += "#;Base value of the relations drop on a declaration of war;\n";
    // The value has no key of its own; only its place after the last block and the heading before
    // it tell what it is.
    text += "-50;\n";
    return text;
}

// The rows of the table below are filled in by position, and six of the seven fields are plain
// strings, so a swapped or inserted field would still compile and end up in the wrong place.
// PersonalitiesText uses the fields up to body, GovernmentTexts uses key, name and desc.
struct Personality {
    int id;
    // The minister rows refer to a personality by this text, not by its id. It is written between
    // double quotes, so it can't hold one itself.
    const char* trait;
    const char* key;  // text keys PERS_<key>_NAME and PERS_<key>_DESC
    // Written without spaces, unlike the spelled-out posts of kPosts. The value generic marks a
    // personality tied to no single post.
    const char* position;
    const char* body;  // commands, and a value where the file gives one
    // Goes into a row split by semicolons, so neither this nor desc may contain one.
    const char* name;
    const char* desc;
};

// kPostTraits uses ten of these traits, and the replacement rows of MinisterFileText also use
// military entrepreneur and undistinguished suit. A renamed trait has to be changed there as well.
const Personality kPersonalities[] = {
    {1, "undistinguished suit", "SUIT", "generic", "", "Undistinguished Suit", "Nothing stands out."},
    {2, "powerhungry demagogue", "DEMAGOGUE", "HeadOfState",
     "\tvalue = 150\n\tcommand = { type = belligerence which = peace value = -1 }\n", "Powerhungry Demagogue",
     "Rules by shouting."},
    {3, "popular figurehead", "FIGUREHEAD", "HeadOfGovernment",
     "\tcommand = { type = research which = all when = time value = -0.05 }\n"
     "\tcommand = { type = resource which = money value = 0.05 }\n"
     "\tcommand = { type = stockpile which = supplies when = war value = 1.2 }\n",
     "Popular Figurehead", "Loved by all."},
    {4, "smiling oilman", "OILMAN", "ForeignMinister",
     "\tcommand = { type = diplomacy_cost which = declare_war value = -0.5 }\n"
     "\tcommand = { type = diplomacy_chances which = trade when = democracies value = 10 }\n",
     "Smiling Oilman", "Trades with everyone."},
    {5, "laissez-faire capitalist", "CAPITALIST", "ArmamentMinister",
     "\tcommand = { type = production which = consumer value = -0.05 }\n", "Laissez-Faire Capitalist",
     "The market provides."},
    {6, "military entrepreneur", "ENTREPRENEUR", "ArmamentMinister",
     "\tcommand = { type = unit which = all when = cost value = -0.05 }\n", "Military Entrepreneur",
     "Builds cheaply."},
    {7, "iron fisted brute", "BRUTE", "MinisterOfSecurity", "\tcommand = { type = dissent value = -0.1 }\n",
     "Iron Fisted Brute", "Keeps order."},
    {8, "the cloak n dagger schemer", "SCHEMER", "MinisterOfIntelligence",
     "\tcommand = { type = intelligence_chances which = all value = 0.1 }\n", "The Cloak-N-Dagger Schemer",
     "Knows everything."},
    {9, "school of fire support", "FIRE_SUPPORT", "ChiefOfStaff",
     "\tcommand = { type = extra which = artillery when = attack value = 0.1 }\n", "School of Fire Support",
     "Guns first."},
    {10, "school of defence", "DEFENCE", "ChiefOfArmy",
     "\tcommand = { type = unit which = land when = defence value = 0.1 }\n", "School of Defence", "Holds the line."},
    {11, "decisive naval battle doctrine", "NAVAL_BATTLE", "ChiefOfNavy",
     "\tcommand = { type = unit which = navy when = attack value = 0.1 }\n", "Decisive Naval Battle Doctrine",
     "Seeks the fleet."},
    {12, "air superiority doctrine", "AIR_SUPERIORITY", "ChiefOfAir",
     "\tcommand = { type = unit which = air when = organisation value = 0.1 }\n", "Air Superiority Doctrine",
     "Owns the sky."},
};

std::string PersonalitiesText()
{
    std::string text = "# Minister personalities of the sample world.\n";
    for (const Personality& p : kPersonalities) {
        // The closing brace follows body directly, so a body must be empty or end with a line
        // break. With the empty body of id 1 the brace comes straight after the position line.
        text += "minister = {\n\tid = " + std::to_string(p.id) + "\n\ttrait = \"" + p.trait + "\"\n\tname = PERS_" +
                p.key + "_NAME\n\tdesc = PERS_" + p.key + "_DESC\n\tposition = " + p.position + "\n" + p.body + "}\n";
    }
    return text;
}

// Indexed by post together with kPostTraits, so the two lists must keep the same order. Index 4,
// the Minister of Security, is also singled out by number in MinisterFileText.
const char* const kPosts[10] = {"Head of State",  "Head of Government",  "Foreign Minister",
                                "Minister of Armament", "Minister of Security", "Head of Military Intelligence",
                                "Chief of Staff", "Chief of Army",       "Chief of Navy", "Chief of Air Force"};
// The personality of each post's holder.
const char* const kPostTraits[10] = {"powerhungry demagogue", "popular figurehead", "smiling oilman",
                                     "laissez-faire capitalist", "iron fisted brute", "the cloak n dagger schemer",
                                     "school of fire support", "school of defence", "decisive naval battle doctrine",
                                     "air superiority doctrine"};

// The index is the country's place in the tag list. It decides the ids, the ideology and the two
// special cases of the first country, while the tag only appears in the text.
std::string MinisterFileText(const std::string& tag, int index)
{
    static const char* const ideologies[] = {"FA", "SD", "PA", "ST", "ML", "SC"};
    // All of a country's ministers share one ideology. The remainder starts the list again after
    // six countries, so index 6 gets FA like index 0.
    const char* ideology = ideologies[index % 6];
    // Rows: id; post; name; start, end and retirement years (both switches are on); ideology;
    // personality; loyalty; picture.
    std::string text = tag + ";Ruling Cabinet - Start;;;;;;;;;\n";
    // Each country has a block of a hundred ids: 1000 to 1099 for index 0, 1100 to 1199 for index
    // 1. Offsets added to base must stay below 100 and be unique, or two ministers would share an
    // id.
    const int base = 1000 + index * 100;
    for (int post = 0; post < 10; ++post) {
        // The first country's minister of security serves to the end of 1936: the yearly pass of 1937
        // retires him.
        const char* retires = index == 0 && post == 4 ? "1937;1937" : "3000;3000";
        // The retires text carries its own semicolon and fills two columns, the end and the
        // retirement year. Loyalty alternates with the post, Medium for even and High for odd.
        // With the tag U00 at index 0, post 4 gives 1004;Minister of Security;U00 Minister
        // 5;1930;1937;1937;FA;iron fisted brute;Medium;M1004;
        text += std::to_string(base + post) + ";" + kPosts[post] + ";" + tag + " Minister " + std::to_string(post + 1) +
                ";1930;" + retires + ";" + ideology + ";" + kPostTraits[post] + ";" + (post % 2 ? "High" : "Medium") +
                ";M" + std::to_string(base + post) + ";\n";
    }
    // A later cabinet: its rows are not read as ministers.
    text += "0;A Cabinet - 1938;;;;;;;;;\n";
    text += std::to_string(base + 50) + ";Head of State;" + tag + " Successor;1938;3000;3000;" + ideology +
            ";powerhungry demagogue;Low;M" + std::to_string(base + 50) + ";\n";
    // Section headings after the first begin with 0 in the id column, where the opening line has
    // the country's tag.
    text += "0;Replacements;;;;;;;;;\n";
    text += std::to_string(base + 80) + ";Minister of Armament;" + tag + " Replacement 1;1935;3000;3000;" + ideology +
            ";military entrepreneur;Very High;M" + std::to_string(base + 80) + ";\n";
    text += std::to_string(base + 81) + ";Minister of Security;" + tag + " Replacement 2;1936;3000;3000;" + ideology +
            ";Iron-Fisted Brute;Undying;M" + std::to_string(base + 81) + ";\n";
    // The first country's candidate whose personality serves any post.
    if (index == 0)
        text += std::to_string(base + 83) + ";Chief of Staff;" + tag + " Replacement 4;1930;3000;3000;" + ideology +
                ";undistinguished suit;Medium;M" + std::to_string(base + 83) + ";\n";
    // Not in play before 1938.
    text += std::to_string(base + 82) + ";Chief of Navy;" + tag + " Replacement 3;1938;3000;3000;" + ideology +
            ";decisive naval battle doctrine;Low;M" + std::to_string(base + 82) + ";\n";
    return text;
}

// Appends one row to the text it is given: the key, the same value for all ten languages and a
// closing semicolon, matching the columns of the #TAG line. An empty value still yields its ten
// empty columns. The value must hold no semicolon or real line break, since nothing is escaped
// here.
void TextRow(std::string& text, const std::string& key, const std::string& value)
{
    text += key;
    for (int language = 0; language < 10; ++language)
        text += ";" + value;
    text += ";\n";
}

std::string GovernmentTexts()
{
    std::string t = "#TAG;Language 0;Language 1;Language 2;Language 3;Language 4;Language 5;Language 6;Language 7;"
                    "Language 8;Language 9;\n";
    // The keys are put together from the same table and in the same way as in PersonalitiesText,
    // so each name and description that file refers to has its row here.
    for (const Personality& p : kPersonalities) {
        TextRow(t, std::string("PERS_") + p.key + "_NAME", p.name);
        TextRow(t, std::string("PERS_") + p.key + "_DESC", p.desc);
    }
    static const char* const positions[10][2] = {
        {"ORVG_HEAD_OF_STATE", "Head of State"},
        {"ORVG_HEAD_OF_GOVERNMENT", "Head of Government"},
        {"ORVG_FOREIGN_MINISTER", "Foreign Minister"},
        {"ORVG_ARMAMENT_MINISTER", "Minister of Armament"},
        {"ORVG_MINISTER_OF_SECURITY", "Minister of Security"},
        {"ORVG_MINISTER_OF_INTELLIGENCE", "Head of Military Intelligence"},
        {"ORVG_CHIEF_OF_STAFF", "Chief of Staff"},
        {"ORVG_CHIEF_OF_ARMY", "Chief of Army"},
        {"ORVG_CHIEF_OF_NAVY", "Chief of Navy"},
        {"ORVG_CHIEF_OF_AIR", "Chief of Air Force"}};
    for (const auto& row : positions)
        TextRow(t, row[0], row[1]);
    static const char* const categories[10][2] = {
        {"CATEGORY_NATIONAL_SOCIALIST", "National Socialist"}, {"CATEGORY_FASCIST", "Fascist"},
        {"CATEGORY_PATERNAL_AUTOCRAT", "Paternal Autocrat"},   {"CATEGORY_SOCIAL_CONSERVATIVE", "Social Conservative"},
        {"CATEGORY_MARKET_LIBERAL", "Market Liberal"},         {"CATEGORY_SOCIAL_LIBERAL", "Social Liberal"},
        {"CATEGORY_SOCIAL_DEMOCRAT", "Social Democrat"},       {"CATEGORY_LEFT_WING_RADICAL", "Left Wing Radical"},
        {"CATEGORY_LENINIST", "Leninist"},                     {"CATEGORY_STALINIST", "Stalinist"}};
    for (const auto& row : categories)
        TextRow(t, row[0], row[1]);
    // The effects lines of the sample personalities' commands.
    static const char* const effects[][2] = {
        {"MIN_EFFECT_GOOD", ""},
        {"MIN_EFFECT_BAD", ""},
        {"T_CHANCE", "chance"},
        {"T_COST", "cost"},
        {"MIN_RESEARCH_TIME_ALL", "%sResearch time: %+.0f\\%%\\n"},
        {"MIN_RESOURCE_ONE", "%s: %s%+.0f\\%%\\n"},
        {"MIN_STOCKPILE_MODIFIER", "%s%sStockpiles: %s%+.0f\\%%\\n"},
        {"MIN_STOCKPILE_WAR", "In war: "},
        {"MIN_STOCKPILE_PEACE", "In peace: "},
        {"MIN_STOCKPILE_INDUSTRY_RESOURCES", "industry resources "},
        {"MIN_STOCKPILE_OIL_AND_SUPPLIES", "oil and supplies "},
        {"MIN_PEACE_BELLIGERENCE", "%sBelligerence in peace: %+.0f\\n"},
        {"MIN_DIPLO_COST", "%s: %scost %d (normally %d)\\n"},
        {"DIP_DECLARE_WAR", "Declare war"},
        {"DIP_TRADE", "Trade"},
        {"MIN_DIPLO_DEMOCRACIES", "With democracies:"},
        {"MIN_DIPLO_CHANCES", "%s %s: %s%+.0f\\%%\\n"},
        {"MIN_PRODUCTION", "%s: %s%+.0f\\%%\\n"},
        {"CG_NEED", "Consumer goods need"},
        {"MIN_CONSTRUCTION_COST", "%s cost: %s%+.0f\\%%\\n"},
        {"MIN_ALL_UNITS_STRING", "All units"},
        {"MIN_DISSENT_GROWTH", "%sDissent growth: %+.0f\\%%\\n"},
        {"MIN_SPY_ALL", "All espionage %s: %s%+.2f\\n"},
        {"MIN_ATTACK_BONUS", "%s attack: %s%+.0f\\%%\\n"},
        {"MIN_DEFENCE_BONUS", "%s defence: %s%+.0f\\%%\\n"},
        {"MIN_ORG_BONUS", "%s organisation: %s%+.0f\\%%\\n"},
        {"MIN_RESEARCH_COST_ALL", "%sResearch cost: %+.0f\\%%\\n"},
        {"MIN_RESEARCH_TIME_ONE", "%s research time: %s%+.0f\\%%\\n"},
        {"MIN_RESEARCH_COST_ONE", "%s research cost: %s%+.0f\\%%\\n"},
        {"TECH_NAVAL_NAME", "Naval"},
        {"TECH_AIRCRAFT_NAME", "Aircraft"},
        {"TECH_INDUSTRY_NAME", "Industry"},
        {"TECH_LD_NAME", "Land doctrine"},
        {"TECH_SW_NAME", "Secret weapons"},
        {"TECH_ND_NAME", "Naval doctrine"},
        {"TECH_AD_NAME", "Air doctrine"},
        {"TECH_INFANTRY_NAME", "Infantry"},
        {"TECH_ARMOR_NAME", "Armour"},
        {"MIN_RESOURCE_ALL", "%sAll resources: %+.0f\\%%\\n"},
        {"MIN_FOREIGN_IC", "%sIndustry abroad: %+.0f\\%%\\n"},
        {"T_IC", "Industrial capacity"},
        {"SUPPLY_IRO", "Supplies"},
        {"PRODUCTION_REINFORCEMENT", "Reinforcement"},
        {"PRODUCTION_UPGRADE", "Upgrades"},
        {"MIN_CONSTRUCTION_TIME_AND_COST", "%s time and cost: %s%+.0f\\%%\\n"},
        {"MIN_CONSTRUCTION_TIME", "%s time: %s%+.0f\\%%\\n"},
        {"MIN_PROVINCE_CONSTRUCTIONS", "All province buildings"},
        {"MIN_ALL_BRIGADES_STRING", "All brigades"},
        {"MIN_MORALE_BONUS", "%s morale: %s%+.0f\\%%\\n"},
        {"MIN_LAND_UNIT_SPEED", "%sLand unit speed: %+.0f\\%%\\n"},
        {"MIN_ALLIANCE_STRING", "Alliances"},
        {"MIN_DIPLO_COST_ALL", "%sAll diplomacy costs: %+.0f\\%%\\n"},
        {"EPERSONALITY_BIGGER_COUNTRY", "With bigger countries:"},
        {"EPERSONALITY_SAME_GOV", "With governments like ours:"},
        {"EPERSONALITY_OTHER_GOV", "With governments unlike ours:"},
        {"MIN_DIPLO_DICTATORSHIPS", "With dictatorships:"},
        {"MIN_DIPLO_CLOSE_IDEOLOGY", "With close ideologies:"},
        {"MIN_DIPLO_HOME_COUNTRY", "At home:"},
        {"MIN_SPY_DAILY_MAINTENANCE", "Daily upkeep of spies"},
        {"MIN_SPY_ALL_AGAINST_US", "All espionage against us, %s: %s%+.2f\\n"},
        {"MIN_SPY_STEAL_BLUEPRINT_US", "Theft of our blueprints, %s: %s%+.2f\\n"},
        {"MIN_SPY_MINISTER_ASSASSINATION_US", "Murder of our ministers, %s: %s%+.2f\\n"},
        {"MIN_SPY_SMEAR_CAMPAIGN_US", "Smear campaigns against us, %s: %s%+.2f\\n"},
        {"MIN_SPY_COUP_US", "Coups against us, %s: %s%+.2f\\n"},
        {"MIN_SPY_SABOTAGE_INDUSTRY_US", "Sabotage of our industry, %s: %s%+.2f\\n"},
        {"MIN_SPY_NUCLEAR_SABOTAGE_US", "Sabotage of our reactors, %s: %s%+.2f\\n"},
        {"MIN_SPY_FUND_PARTISANS_US", "Partisans funded in our land, %s: %s%+.2f\\n"},
        {"MIN_SPY_MASSMEDIA_US", "Propaganda aimed at us, %s: %s%+.2f\\n"},
        {"MIN_SPY_DISRUPT_TECHTEAM_US", "Disruption of our research teams, %s: %s%+.2f\\n"},
        {"MIN_SPY_SINGLE", "%s %s: %s%+.2f\\n"},
        {"MIN_SPY_INTELLIGENCE_REPORTS", "%sIntelligence reports: %+.2f\\n"},
        {"MIN_SPY_INTELLIGENCE_REPORT", "Intelligence reports on %s: %s%+.2f\\n"},
        {"PRODUCTION_IRO", "Production"},
        {"MIN_SPY_COST_HOME_ALL", "%sAll espionage costs: %+.0f\\%%\\n"},
        {"MIN_SPY_FOREIGN_INTELLIGENCE", "%sForeign intelligence: %+.2f\\n"},
        {"MIN_SPY_COUNTER_INTELLIGENCE", "%sCounter-intelligence: %+.2f\\n"},
        {"MIN_SPY_INTELLIGENCE", "%sIntelligence: %+.2f\\n"},
        {"MIN_LEADER_SKILL_EFF", "%sLeader skill: %+.0f\\%%\\n"},
        {"MIN_TC_BONUS", "%sTransport capacity: %+.0f\\%%\\n"},
        {"MIN_UNITS_DETECTION", "%sLand unit detection: %+.1f\\n"},
        {"MIN_NAVAL_DETECTION", "%sNaval detection: %+.0f\\%%\\n"},
        {"MIN_CONVOY_DETECTION", "%sConvoy detection: %+.1f\\n"},
        {"MIN_WAR_BELLIGERENCE", "%sBelligerence in war: %+.0f\\n"},
        {"MIN_DOW_BELLIGERENCE", "%sBelligerence on declaring war: %+.0f\\%%\\n"},
        {"MIN_NATIONAL_MP_GROWTH", "%sManpower growth: %+.0f\\%%\\n"},
        {"MIN_FOREIGN_MP_USE", "%sManpower from abroad: %+.0f\\%%\\n"},
        {"MIN_SUPPLY_CONSUMPTION", "%sSupply use: %+.0f\\%%\\n"},
        {"EYR_ARMY", "Army"},
        {"EYR_NAVY", "Navy"},
        {"EYR_AIRFORCE", "Air force"},
        // The ledger's history page.
        {"EYRHISTORY", "History"},
        {"DOM_EFFECT_GOOD", ""},
        {"DOM_EFFECT_BAD", ""},
        {"DOMESTIC_DEM_DEM", "The country would be a democracy.\\n"},
        {"DOMESTIC_DEM_ADEM", "The country would not be a democracy.\\n"},
        {"DOMESTIC_POL_GOV", "The government follows the political left.\\n"},
    };
    // The doubled backslashes put a backslash and an n into the file as two characters; a real
    // line break would cut the row in two. The values are printf-style patterns, so the number,
    // order and type of their placeholders are part of the contract with whoever fills them in.
    // %+.0f, for example, prints a signed whole number.
    for (const auto& row : effects)
        TextRow(t, row[0], row[1]);
    // Same slider order as in PolicyEffectsText, and it matters because the row number becomes
    // part of the POLICYDESC key.
    static const char* const sliders[7][3] = {
        {"DEM", "Democratic", "Authoritarian"},   {"POL", "Political left", "Political right"},
        {"FRE", "Open society", "Closed society"}, {"FRM", "Free market", "Central planning"},
        {"PRO", "Standing army", "Draft army"},    {"DEF", "Hawk lobby", "Dove lobby"},
        {"INT", "Interventionism", "Isolationism"}};
    for (int s = 0; s < 7; ++s) {
        TextRow(t, std::string("DOMNAME_") + sliders[s][0] + "_L", sliders[s][1]);
        TextRow(t, std::string("DOMNAME_") + sliders[s][0] + "_R", sliders[s][2]);
        // Slider 0 yields POLICYDESC_0 with the text Democratic against Authoritarian.
        TextRow(t, "POLICYDESC_" + std::to_string(s), std::string(sliders[s][1]) + " against " + sliders[s][2] + ".");
    }
    static const char* const permissions[5][2] = {{"ALLY", "ally"},
                                                  {"ADD_CLAIMS", "add claims"},
                                                  {"DEMAND_CLAIMS", "demand claims"},
                                                  {"BREAK_NAP", "break non-aggression pacts"},
                                                  {"GUARANTEE", "guarantee independence"}};
    // Each permission gives a pair of rows, so ALLY becomes DOMESTIC_CAN_ALLY with May ally. and
    // DOMESTIC_CANNOT_ALLY with May not ally.
    for (const auto& row : permissions) {
        TextRow(t, std::string("DOMESTIC_CAN_") + row[0], std::string("May ") + row[1] + ".\\n");
        TextRow(t, std::string("DOMESTIC_CANNOT_") + row[0], std::string("May not ") + row[1] + ".\\n");
    }
    static const char* const effectNames[][2] = {
        {"DOM_ORG_BONUS", "Organisation"},       {"DOM_GEARING_BONUS", "Gearing bonus"},
        {"DOM_CG_DEMAND", "Consumer goods demand"}, {"DOM_DISSENT_GROWTH", "Dissent growth"},
        {"DOM_UPG_COST", "Upgrade cost"},        {"DOM_UPG_TIME", "Upgrade time"},
        {"DOM_TEAM_SALARY", "Team salary"},      {"DOM_RESEARCH_TIME", "Research time"},
        {"DOM_PART_RISK", "Partisan risk"},      {"DOM_DOW_COST", "Cost of declaring war"},
        {"DOM_IC", "Industrial capacity"},       {"DOM_CGM", "Consumer goods"},
        {"DOM_RES", "Resources"},                {"DOM_PRC_TIME", "Production time"},
        {"DOM_PRC_COST", "Production cost"},     {"DOM_DISN", "Dissent in peace"},
        {"DOM_DISO", "Dissent in war"},          {"DOM_CINT", "Counter intelligence"},
        {"DOM_EXP", "Experience"},               {"DOM_MAN", "Manpower"},
        {"DOM_DIPLO_COST", "Diplomacy cost"},    {"DOM_INTEL_COST", "Intelligence cost"},
        {"DOM_INTEL_MAINT", "Intelligence upkeep"}, {"DOM_REL", "Relations"},
        {"DOM_STOCKPILES", "Stockpiles"},        {"DOM_BELLIGERENCE_DOW", "Belligerence on war"},
        {"DOM_RELATIONSHIPS_DOW", "Relations on war"}, {"DOM_COUNTERINTELLIGENCE", "Counterintelligence"},
        {"DOM_INTELLIGENCE", "Intelligence"},    {"DOM_DISSENT_ON_RELEASE", "Dissent on release"}};
    // Wraps each name in the same pattern, a text before it and a number with one decimal after
    // it, such as %s Organisation %.1f for DOM_ORG_BONUS.
    for (const auto& row : effectNames)
        TextRow(t, row[0], std::string("%s ") + row[1] + " %.1f\\n");
    t += "#EOF;;;;;;;;;;;\n";
    return t;
}

}  // namespace

// Returns four fixed files and one for each tag, so an empty list still gives four. The order of
// the tags matters: moving a country changes its minister ids and ideology, and the first one gets
// the extra rules. A repeated tag would give two entries with the same path.
std::vector<std::pair<std::string, std::string>> GovernmentFileTexts(const std::vector<std::string>& tags)
{
    std::vector<std::pair<std::string, std::string>> files;
    files.emplace_back("db\\ideology_matrix.csv", IdeologyMatrixText());
    files.emplace_back("db\\policy_effects.csv", PolicyEffectsText());
    files.emplace_back("db\\ministers\\minister_personalities.txt", PersonalitiesText());
    // The tag becomes the file name unchanged, so it has to be valid as one.
    for (size_t i = 0; i < tags.size(); ++i)
        files.emplace_back("db\\ministers\\" + tags[i] + ".csv", MinisterFileText(tags[i], static_cast<int>(i)));
    files.emplace_back("config\\extra_text.csv", GovernmentTexts());
    return files;
}
