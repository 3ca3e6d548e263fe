// Code only the host runs inside an event every machine carries out.
#pragma once

/**
 * While one stands, what the host does itself is no step of the hour (HourStep in EventPosting.h):
 * a client never runs that code, and its reports to the computer would put the host's count ahead.
 * What the host sends meanwhile still counts its own steps where it is carried out, as on a client.
 */
struct CHostOnlySection {
    CHostOnlySection();
    ~CHostOnlySection();
    CHostOnlySection(const CHostOnlySection&) = delete;
    CHostOnlySection& operator=(const CHostOnlySection&) = delete;
};
