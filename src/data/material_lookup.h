#pragma once
// How finding or adding the sheet material of a name and thickness ended.

// Found: materialId names the sheet. Missing: there is none (yet). Refused: it may not be added (the
// AutoAddSheets setting is off). Failed: the database failed.
enum class MaterialLookup { Found, Missing, Refused, Failed };

struct MaterialResolution {
    MaterialLookup status = MaterialLookup::Missing;
    int materialId = 0; // only when Found

    static MaterialResolution found(int id) { return {MaterialLookup::Found, id}; }
    bool isFound() const { return status == MaterialLookup::Found; }
};
