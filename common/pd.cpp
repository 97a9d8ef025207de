/*
 * Passes each request to write the live record on to DataManager.
 */
#include "common/pd.h"

#include "common/DataManager.h"

void pd::save() { DataManager::Save(); }
