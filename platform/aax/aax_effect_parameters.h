// The parameters object of a plug-in instance in our AAX interface layer: AAX_IEffectParameters
// (what the host calls) and AAX_CEffectParameters (the base a plug-in derives from, keeping its
// parameters in an AAX_CParameterManager).
//
// The host makes the object with the creation procedure registered under
// kAAX_ProcPtrID_Create_EffectParameters, calls Initialize once, then parameter, chunk and
// private-data calls on its threads, Uninitialize, and deletes it. None of these run on the audio
// thread; the host's processing procedure reaches the instance through its private data field.
#pragma once

#include "platform/aax/aax_parameter.h"

#include <map>

class AAX_IEffectParameters {
public:
    virtual ~AAX_IEffectParameters() = default;

    virtual AAX_Result Initialize(AAX_IController* controller) = 0;
    virtual AAX_Result Uninitialize() = 0;

    virtual AAX_Result GetNumberOfParameters(int32_t* count) const = 0;
    virtual AAX_Result GetParameterIDFromIndex(int32_t index, AAX_CString* identifier) const = 0;
    virtual AAX_Result GetParameterIndex(AAX_CParamID identifier, int32_t* index) const = 0;
    virtual AAX_Result GetParameterName(AAX_CParamID identifier, AAX_CString* name) const = 0;
    virtual AAX_Result GetParameterNameOfLength(AAX_CParamID identifier, AAX_CString* name, int32_t length) const = 0;
    virtual AAX_Result GetParameterNormalizedValue(AAX_CParamID identifier, double* value) const = 0;
    virtual AAX_Result SetParameterNormalizedValue(AAX_CParamID identifier, double value) = 0;
    virtual AAX_Result GetParameterDefaultNormalizedValue(AAX_CParamID identifier, double* value) const = 0;
    virtual AAX_Result GetParameterNumberOfSteps(AAX_CParamID identifier, int32_t* steps) const = 0;
    virtual AAX_Result GetParameterType(AAX_CParamID identifier, AAX_EParameterType* type) const = 0;
    virtual AAX_Result GetParameterIsAutomatable(AAX_CParamID identifier, bool* automatable) const = 0;
    // The text of the current value; maxLength < 0: no limit.
    virtual AAX_Result GetParameterValueString(AAX_CParamID identifier, AAX_CString* text, int32_t maxLength) const = 0;
    virtual AAX_Result GetParameterStringFromValue(AAX_CParamID identifier, double normalizedValue, AAX_CString* text,
                                                   int32_t maxLength) const = 0;
    virtual AAX_Result GetParameterValueFromString(AAX_CParamID identifier, double* normalizedValue,
                                                   const AAX_CString& text) const = 0;

    // The packet of a data-in port, as the host hands it to the processing procedure.
    virtual AAX_Result GetPacketValue(AAX_CFieldIndex field, int32_t* value) const = 0;

    virtual AAX_Result GetNumberOfChunks(int32_t* count) const = 0;
    virtual AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) const = 0;
    virtual AAX_Result GetChunkSize(AAX_CTypeID chunkID, uint32_t* size) = 0;
    // Copies the chunk into data, at most capacity bytes; *written gets the count.
    virtual AAX_Result GetChunk(AAX_CTypeID chunkID, void* data, uint32_t capacity, uint32_t* written) = 0;
    virtual AAX_Result SetChunk(AAX_CTypeID chunkID, const void* data, uint32_t size) = 0;

    // Fills a private-data field of the instance's processing context.
    virtual AAX_Result ResetFieldData(AAX_CFieldIndex field, void* data, uint32_t size) const = 0;
};

typedef AAX_IEffectParameters* (*AAX_CEffectParametersCreateProc)();

class AAX_CEffectParameters : public AAX_IEffectParameters {
public:
    AAX_CEffectParameters() = default;
    AAX_CEffectParameters(const AAX_CEffectParameters&) = delete;
    AAX_CEffectParameters& operator=(const AAX_CEffectParameters&) = delete;

    // Keeps the controller, then EffectInit.
    AAX_Result Initialize(AAX_IController* controller) override;
    AAX_Result Uninitialize() override;

    AAX_Result GetNumberOfParameters(int32_t* count) const override;
    AAX_Result GetParameterIDFromIndex(int32_t index, AAX_CString* identifier) const override;
    AAX_Result GetParameterIndex(AAX_CParamID identifier, int32_t* index) const override;
    AAX_Result GetParameterName(AAX_CParamID identifier, AAX_CString* name) const override;
    AAX_Result GetParameterNameOfLength(AAX_CParamID identifier, AAX_CString* name, int32_t length) const override;
    AAX_Result GetParameterNormalizedValue(AAX_CParamID identifier, double* value) const override;
    // Stores the value, then UpdateParameterNormalizedValue.
    AAX_Result SetParameterNormalizedValue(AAX_CParamID identifier, double value) override;
    AAX_Result GetParameterDefaultNormalizedValue(AAX_CParamID identifier, double* value) const override;
    AAX_Result GetParameterNumberOfSteps(AAX_CParamID identifier, int32_t* steps) const override;
    AAX_Result GetParameterType(AAX_CParamID identifier, AAX_EParameterType* type) const override;
    AAX_Result GetParameterIsAutomatable(AAX_CParamID identifier, bool* automatable) const override;
    AAX_Result GetParameterValueString(AAX_CParamID identifier, AAX_CString* text, int32_t maxLength) const override;
    AAX_Result GetParameterStringFromValue(AAX_CParamID identifier, double normalizedValue, AAX_CString* text,
                                           int32_t maxLength) const override;
    AAX_Result GetParameterValueFromString(AAX_CParamID identifier, double* normalizedValue,
                                           const AAX_CString& text) const override;
    AAX_Result GetPacketValue(AAX_CFieldIndex field, int32_t* value) const override;

    // No chunks unless a subclass has them.
    AAX_Result GetNumberOfChunks(int32_t* count) const override;
    AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) const override;
    AAX_Result GetChunkSize(AAX_CTypeID chunkID, uint32_t* size) override;
    AAX_Result GetChunk(AAX_CTypeID chunkID, void* data, uint32_t capacity, uint32_t* written) override;
    AAX_Result SetChunk(AAX_CTypeID chunkID, const void* data, uint32_t size) override;

    AAX_Result ResetFieldData(AAX_CFieldIndex field, void* data, uint32_t size) const override;

protected:
    // Registers the parameters; run once by Initialize.
    virtual AAX_Result EffectInit() { return AAX_SUCCESS; }
    // A value the host set has been stored (the parameter holds it already).
    virtual AAX_Result UpdateParameterNormalizedValue(AAX_CParamID identifier, double value) { return AAX_SUCCESS; }
    // The parameter's value goes to the data-in port field as a 32-bit packet (0 or 1 for a
    // two-step parameter, else the normalised value scaled by the step count).
    void RegisterPacket(AAX_CParamID identifier, AAX_CFieldIndex field);

    AAX_IController* Controller() const { return controller_; }
    AAX_CParameterManager& Parameters() { return parameters_; }
    const AAX_CParameterManager& Parameters() const { return parameters_; }

private:
    AAX_IController* controller_ = nullptr;
    AAX_CParameterManager parameters_;
    std::map<AAX_CFieldIndex, std::string> packets_;
};
