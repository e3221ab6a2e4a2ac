#pragma once

#include <QString>
#include <QtGlobal>
#include <array>
#include <memory>

class HitCollection;

// The library module's process-wide state (not persisted).
struct LibraryState {
    bool DatabaseOpen = false;              // OpenHitDatabase succeeded
    qint32 currentCategory = 1;             // category whose contents colHits holds; 0 = none
    std::shared_ptr<HitCollection> colHits; // what the main window's file list shows
    qint16 SortField = 1;                   // index into SortOrders
    qint16 SortDirection = 0;               // index into SortDirections
    std::array<QString, 9> SortOrders{};
    std::array<QString, 2> SortDirections{};
    bool MissingFileWarned = false; // the missing-file message was shown once
    qint16 LoadedFavorites = 0;     // favourite menu entries loaded so far
};

LibraryState &library();
