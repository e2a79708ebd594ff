// The parameter manager: ownership and lookup by index and identifier.
#include "platform/aax/aax_parameter.h"

// The parameter goes into a unique_ptr before the duplicate check, so a rejected one is deleted on
// return. Its index is the vector size before the push, so the map and vector stay in step: the
// third parameter added gets index 2. An AAX_CParameter identifier is already cut to 31
// characters, so two identifiers that share their first 31 characters count as duplicates.
AAX_Result AAX_CParameterManager::AddParameter(AAX_IParameter* parameter) {
    if (!parameter) return AAX_ERROR_NULL_OBJECT;
    std::unique_ptr<AAX_IParameter> owned(parameter);
    const std::string identifier = owned->Identifier();
    if (indexOf_.count(identifier)) return AAX_ERROR_INVALID_PARAMETER_ID;
    owned->SetController(controller_);
    indexOf_.emplace(identifier, int32_t(parameters_.size()));
    parameters_.push_back(std::move(owned));
    return AAX_SUCCESS;
}

// Out-of-range indices, including the -1 that GetParameterIndex returns for an unknown identifier,
// give null.
AAX_IParameter* AAX_CParameterManager::GetParameter(int32_t index) const {
    return (index >= 0 && index < NumParameters()) ? parameters_[size_t(index)].get() : nullptr;
}

AAX_IParameter* AAX_CParameterManager::GetParameterByID(AAX_CParamID identifier) const {
    return GetParameter(GetParameterIndex(identifier));
}

// The std::less<> comparator lets find take a string_view, so no std::string is built for the
// lookup.
int32_t AAX_CParameterManager::GetParameterIndex(AAX_CParamID identifier) const {
    if (!identifier) return -1;
    const auto found = indexOf_.find(std::string_view(identifier));
    return found == indexOf_.end() ? -1 : found->second;
}

// The controller is kept so that parameters added later also get it in AddParameter, and it is
// pushed to every parameter already held.
void AAX_CParameterManager::SetController(AAX_IController* controller) {
    controller_ = controller;
    for (auto& parameter : parameters_) parameter->SetController(controller);
}

// This destroys every parameter; pointers handed out by GetParameter no longer refer to live
// objects.
void AAX_CParameterManager::RemoveAllParameters() {
    parameters_.clear();
    indexOf_.clear();
}
