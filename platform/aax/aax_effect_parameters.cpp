// AAX_CEffectParameters: the base of a plug-in's parameters object over its parameter manager.
#include "platform/aax/aax_effect_parameters.h"

#include <cmath>
#include <cstring>

namespace {
// Answers one property of a known parameter: the lookup and the checks every getter shares.
template <typename Out, typename Read>
AAX_Result readParameter(const AAX_CParameterManager& parameters, AAX_CParamID identifier, Out* out, Read read) {
    // The identifier is checked before the output pointer, so an unknown identifier reports
    // AAX_ERROR_INVALID_PARAMETER_ID even when out is null.
    const AAX_IParameter* p = parameters.GetParameterByID(identifier);
    if (!p) return AAX_ERROR_INVALID_PARAMETER_ID;
    if (!out) return AAX_ERROR_NULL_OBJECT;
    *out = read(*p);
    return AAX_SUCCESS;
}
}  // namespace

AAX_Result AAX_CEffectParameters::Initialize(AAX_IController* controller) {
    controller_ = controller;
    parameters_.SetController(controller);
    // controller_ is set before EffectInit, so the subclass's setup code already sees the
    // controller.
    const AAX_Result result = EffectInit();
    // Parameters added by EffectInit report to the same controller.
    parameters_.SetController(controller);
    return result;
}

AAX_Result AAX_CEffectParameters::Uninitialize() {
    // The manager is detached before the local pointer is cleared.
    parameters_.SetController(nullptr);
    controller_ = nullptr;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetNumberOfParameters(int32_t* count) const {
    if (!count) return AAX_ERROR_NULL_OBJECT;
    *count = parameters_.NumParameters();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterIDFromIndex(int32_t index, AAX_CString* identifier) const {
    // An index outside the manager's range gives a null parameter and is reported as an invalid
    // parameter ID.
    const AAX_IParameter* p = parameters_.GetParameter(index);
    if (!p) return AAX_ERROR_INVALID_PARAMETER_ID;
    if (!identifier) return AAX_ERROR_NULL_OBJECT;
    identifier->Set(p->Identifier());
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterIndex(AAX_CParamID identifier, int32_t* index) const {
    if (!index) return AAX_ERROR_NULL_OBJECT;
    *index = parameters_.GetParameterIndex(identifier);
    return *index < 0 ? AAX_ERROR_INVALID_PARAMETER_ID : AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterName(AAX_CParamID identifier, AAX_CString* name) const {
    return readParameter(parameters_, identifier, name, [&](const AAX_IParameter& p) { return p.Name(); });
}

AAX_Result AAX_CEffectParameters::GetParameterNameOfLength(AAX_CParamID identifier, AAX_CString* name,
                                                           int32_t length) const {
    return readParameter(parameters_, identifier, name,
                         [&](const AAX_IParameter& p) { return p.ShortenedName(length); });
}

AAX_Result AAX_CEffectParameters::GetParameterNormalizedValue(AAX_CParamID identifier, double* value) const {
    return readParameter(parameters_, identifier, value,
                         [&](const AAX_IParameter& p) { return p.GetNormalizedValue(); });
}

AAX_Result AAX_CEffectParameters::SetParameterNormalizedValue(AAX_CParamID identifier, double value) {
    AAX_IParameter* p = parameters_.GetParameterByID(identifier);
    if (!p) return AAX_ERROR_INVALID_PARAMETER_ID;
    // The value forwarded is the one read back from the parameter after the update, not the
    // argument.
    p->UpdateNormalizedValue(value);
    return UpdateParameterNormalizedValue(p->Identifier(), p->GetNormalizedValue());
}

AAX_Result AAX_CEffectParameters::GetParameterDefaultNormalizedValue(AAX_CParamID identifier, double* value) const {
    return readParameter(parameters_, identifier, value,
                         [&](const AAX_IParameter& p) { return p.GetNormalizedDefaultValue(); });
}

AAX_Result AAX_CEffectParameters::GetParameterNumberOfSteps(AAX_CParamID identifier, int32_t* steps) const {
    return readParameter(parameters_, identifier, steps, [&](const AAX_IParameter& p) { return p.GetNumberOfSteps(); });
}

AAX_Result AAX_CEffectParameters::GetParameterType(AAX_CParamID identifier, AAX_EParameterType* type) const {
    return readParameter(parameters_, identifier, type, [&](const AAX_IParameter& p) { return p.GetType(); });
}

AAX_Result AAX_CEffectParameters::GetParameterIsAutomatable(AAX_CParamID identifier, bool* automatable) const {
    return readParameter(parameters_, identifier, automatable,
                         [&](const AAX_IParameter& p) { return p.Automatable(); });
}

AAX_Result AAX_CEffectParameters::GetParameterValueString(AAX_CParamID identifier, AAX_CString* text,
                                                          int32_t maxLength) const {
    const AAX_IParameter* p = parameters_.GetParameterByID(identifier);
    if (!p) return AAX_ERROR_INVALID_PARAMETER_ID;
    // When the parameter's conversion answers false, this becomes
    // AAX_ERROR_INVALID_STRING_CONVERSION; the same mapping applies to the two string conversions
    // below.
    return p->GetValueString(maxLength, text) ? AAX_SUCCESS : AAX_ERROR_INVALID_STRING_CONVERSION;
}

AAX_Result AAX_CEffectParameters::GetParameterStringFromValue(AAX_CParamID identifier, double normalizedValue,
                                                              AAX_CString* text, int32_t maxLength) const {
    const AAX_IParameter* p = parameters_.GetParameterByID(identifier);
    if (!p) return AAX_ERROR_INVALID_PARAMETER_ID;
    return p->GetValueStringFromNormalized(normalizedValue, maxLength, text) ? AAX_SUCCESS
                                                                             : AAX_ERROR_INVALID_STRING_CONVERSION;
}

AAX_Result AAX_CEffectParameters::GetParameterValueFromString(AAX_CParamID identifier, double* normalizedValue,
                                                              const AAX_CString& text) const {
    const AAX_IParameter* p = parameters_.GetParameterByID(identifier);
    if (!p) return AAX_ERROR_INVALID_PARAMETER_ID;
    return p->GetNormalizedValueFromString(text, normalizedValue) ? AAX_SUCCESS : AAX_ERROR_INVALID_STRING_CONVERSION;
}

void AAX_CEffectParameters::RegisterPacket(AAX_CParamID identifier, AAX_CFieldIndex field) {
    // A null identifier is ignored; registering the same field again replaces the earlier
    // identifier.
    if (identifier) packets_[field] = identifier;
}

AAX_Result AAX_CEffectParameters::GetPacketValue(AAX_CFieldIndex field, int32_t* value) const {
    if (!value) return AAX_ERROR_NULL_OBJECT;
    const auto found = packets_.find(field);
    // A field with no registered identifier answers AAX_ERROR_INVALID_ARGUMENT.
    if (found == packets_.end()) return AAX_ERROR_INVALID_ARGUMENT;
    const AAX_IParameter* p = parameters_.GetParameterByID(found->second.c_str());
    if (!p) return AAX_ERROR_INVALID_PARAMETER_ID;
    const int32_t steps = p->GetNumberOfSteps();
    // Normalised values are scaled to step numbers. With 3 steps, 0.8 becomes 1.6 and lround gives
    // 2; 0.25 becomes 0.5 and rounds away from zero to 1. With 0 or 1 steps, scale is 1, so the
    // answer is 0 or 1.
    const double scale = steps > 1 ? double(steps - 1) : 1.0;
    *value = int32_t(std::lround(p->GetNormalizedValue() * scale));
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetNumberOfChunks(int32_t* count) const {
    if (!count) return AAX_ERROR_NULL_OBJECT;
    *count = 0;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetChunkIDFromIndex(int32_t, AAX_CTypeID*) const {
    return AAX_ERROR_INVALID_CHUNK_ID;
}

AAX_Result AAX_CEffectParameters::GetChunkSize(AAX_CTypeID, uint32_t*) {
    return AAX_ERROR_INVALID_CHUNK_ID;
}

AAX_Result AAX_CEffectParameters::GetChunk(AAX_CTypeID, void*, uint32_t, uint32_t*) {
    return AAX_ERROR_INVALID_CHUNK_ID;
}

AAX_Result AAX_CEffectParameters::SetChunk(AAX_CTypeID, const void*, uint32_t) {
    return AAX_ERROR_INVALID_CHUNK_ID;
}

AAX_Result AAX_CEffectParameters::ResetFieldData(AAX_CFieldIndex, void* data, uint32_t size) const {
    if (!data) return AAX_ERROR_NULL_OBJECT;
    // The field index is ignored, so every private data block starts all zero; size bytes are
    // written, so size must not exceed the block.
    std::memset(data, 0, size);
    return AAX_SUCCESS;
}
