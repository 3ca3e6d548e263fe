// The automatic espionage settings: events 503 and 504 change an owner's spy preferences alike on
// every machine, whichever country receives them.
#include "country/prefs/AIPrefsSections.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "engine/KVEvent.h"

namespace {

// An edit that names this id writes to the template entry, and a request for all entries passes
// over the entry that carries it.
constexpr uint32_t kSpyDefaultEntry = 164;
constexpr uint32_t kSpyAllEntries = 344;

// The fourteen settings in the order the 504 payload carries them.
float CAISpyPrefsEntry::* const kSpySettingOrder[14] = {
    &CAISpyPrefsEntry::country_priorities,     &CAISpyPrefsEntry::number_of_spies,
    &CAISpyPrefsEntry::min_number_of_spies,    &CAISpyPrefsEntry::steal_blueprint,
    &CAISpyPrefsEntry::minister_assassination, &CAISpyPrefsEntry::send_spy,
    &CAISpyPrefsEntry::smear_campaign,         &CAISpyPrefsEntry::coup,
    &CAISpyPrefsEntry::sabotage_industry,      &CAISpyPrefsEntry::nuclear_sabotage,
    &CAISpyPrefsEntry::found_partisans,        &CAISpyPrefsEntry::massmedia,
    &CAISpyPrefsEntry::disrupt_techteam,       &CAISpyPrefsEntry::counter_espionage,
};

// Copies the fourteen settings and nothing else: country and home_defence keep their values in the
// target, so an entry stays tied to its country.
void CopySpySettings(CAISpyPrefsEntry& to, const CAISpyPrefsEntry& from)
{
    for (float CAISpyPrefsEntry::*member : kSpySettingOrder)
        to.*member = from.*member;
}

// The owner named in the payload, or null; the entry id must be a country, or 344 for all.
CCountry* SpySettingsOwner(const CKVEvent* event, uint32_t& entry)
{
    // Payload layout: owner at 14, entry id at 18, then for an edit fourteen floats from 22 to 74
    // in kSpySettingOrder, and two percentages at 78 and 82.
    const uint32_t owner = event->GetU32(14);
    entry = event->GetU32(18);
    // Ids are read unsigned, so a negative one turns into a huge number and fails the same range
    // test.
    if (owner >= uint32_t(kCountryTableSize) || (entry >= uint32_t(kCountryTableSize) && entry != kSpyAllEntries))
        return nullptr;
    return GetCountry(owner);
}

}  // namespace

// The list changed belongs to the owner in the payload, not to the receiving country. Removing all
// keeps the owner's own entry and the default one; removing a single country ends at its first
// match.
int32_t CCountry::OnAutoSpyRemoveCountry(CKVEvent* event)
{
    uint32_t entry = 0;
    CCountry* owner = SpySettingsOwner(event, entry);
    if (!owner)
        return 0;
    CEntryList<CAISpyPrefsEntry>& entries = owner->ai_prefs.spyprefs.entries;
    const uint32_t own = owner->GetIndex();
    for (CLinkedListNode<CAISpyPrefsEntry*>* n = entries.head; n;) {
        // The next node is taken first, because n is gone from the list once RemoveNode has run.
        CLinkedListNode<CAISpyPrefsEntry*>* next = n->next;
        CAISpyPrefsEntry* value = n->value;
        const bool drop = value && (entry == kSpyAllEntries ? value->country != own && value->country != kSpyDefaultEntry
                                                            : value->country == entry);
        if (drop) {
            entries.RemoveNode(n);
            delete value;
            if (entry != kSpyAllEntries)
                break;
        }
        n = next;
    }
    return 0;
}

int32_t CCountry::OnAutoSpyEditCountry(CKVEvent* event)
{
    uint32_t entry = 0;
    CCountry* owner = SpySettingsOwner(event, entry);
    if (!owner)
        return 0;
    CAISpyPrefs& prefs = owner->ai_prefs.spyprefs;
    const uint32_t own = owner->GetIndex();
    // For all entries the payload's floats are not read: the template's settings are copied over
    // those of the other countries.
    if (entry == kSpyAllEntries) {
        const CAISpyPrefsEntry* defaults = prefs.GetTemplateEntry();
        for (CLinkedListNode<CAISpyPrefsEntry*>* n = prefs.entries.head; n; n = n->next)
            if (n->value && n->value != defaults && n->value->country != own && n->value->country != kSpyDefaultEntry)
                CopySpySettings(*n->value, *defaults);
        return 0;
    }
    CAISpyPrefsEntry* target = entry == kSpyDefaultEntry
                                   ? prefs.GetTemplateEntry()
                                   : prefs.entries.First(entry, &CAISpyPrefsEntry::country);
    if (target) {
        for (int i = 0; i < 14; ++i)
            target->*kSpySettingOrder[i] = event->GetF32(22 + 4 * i);
    } else {
        // A country without an entry gets one seeded from the template, with no home defence.
        auto* created = new CAISpyPrefsEntry();
        CopySpySettings(*created, *prefs.GetTemplateEntry());
        created->country = entry;
        created->home_defence = 0;
        prefs.entries.AddTail(created);
    }
    // The two percentages belong to the owner as a whole, so they are read when the edit names the
    // owner's own country.
    if (entry == own) {
        prefs.percentage_on_spies = event->GetF32(78);
        prefs.percentage_foreign_mission = event->GetF32(82);
    }
    return 0;
}
