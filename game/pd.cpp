/*
 * Forwards pd::save to DataManager, so callers need not include its header.
 */
#include "game/pd.h"

#include "game/DataManager.h"

void pd::save() { DataManager::Save(); }
