// The object-listing dialog filled as a user fills it: the listing chosen, then one
// attribute picked for each of its columns.
#pragma once

#include <QTreeWidget>
#include <QComboBox>
#include <QRadioButton>
#include <vector>

#include "libraries/import_listing_form.h"

namespace apptest {

inline void FillListingDialog(TFormImportListing& form, const CPlStringW& listing, const std::vector<int>& columns)
{
    form.chooseFile = [listing] { return listing; };
    form.BtnOpenSourceClick();
    form.OutputProject->setChecked(true);
    for (int i = 0; i < static_cast<int>(columns.size()) && i < form.LsImport->topLevelItemCount(); ++i) {
        form.LsImport->setCurrentItem(form.LsImport->topLevelItem(i));
        form.CbMapping->setCurrentIndex(columns[i]);
    }
}

}  // namespace apptest
