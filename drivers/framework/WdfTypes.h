/*
 * Declares the vocabulary shared by the framework headers and the drivers: pointer handles to
 * framework objects, enumerations, flag constants, callback signatures and configuration
 * structures. A driver fills a configuration structure, whose members start on defaults such as
 * WdfUseDefault or null callbacks, and passes it to the functions declared with each object. The
 * framework then calls the callbacks it names with the handles defined here. The keyboard connect
 * and disconnect codes are checked at compile time. WDF_REL_TIMEOUT_IN_MS turns milliseconds into
 * a negative count of 100-ns units, so 5 ms gives -50000.
 */
#pragma once
// Handles, enumerations, configuration structures and callback types of the driver framework.
//
// This is a small user-mode framework of our own with the shape the filter drivers expect of the
// kernel's driver framework: objects with typed contexts and parents, devices and their
// initialisation, requests, queues, I/O targets, spin locks, timers and framework memory. Handles
// are pointers to the framework's objects; drivers use them only through the functions declared
// beside each object.

#include "drivers/channel/ControlCodes.h"
#include "drivers/channel/Guid.h"
#include "drivers/channel/NtStatus.h"

#include <cstddef>
#include <cstdint>

namespace wdf {
// These classes are only declared here. Each handle alias below is a plain pointer to one of them,
// so a handle can be null and copying it copies no object.
class Object;
class Driver;
class DriverObject;
class Device;
struct DeviceInit;
class IoQueue;
class Request;
class IoTarget;
class SpinLock;
class Memory;
class Timer;
class FileObject;
struct ContextTypeInfo;
} // namespace wdf

using WDFOBJECT = wdf::Object*;
using WDFDRIVER = wdf::Driver*;
using WDFDEVICE = wdf::Device*;
using PWDFDEVICE_INIT = wdf::DeviceInit*;
using WDFQUEUE = wdf::IoQueue*;
using WDFREQUEST = wdf::Request*;
using WDFIOTARGET = wdf::IoTarget*;
using WDFSPINLOCK = wdf::SpinLock*;
using WDFMEMORY = wdf::Memory*;
using WDFTIMER = wdf::Timer*;
using WDFFILEOBJECT = wdf::FileObject*;
using PDRIVER_OBJECT = wdf::DriverObject*;

// WdfUseDefault lets a configuration member leave the choice to the framework, and every tri-state
// member in the structures below starts on it.
enum WDF_TRI_STATE { WdfFalse = 0, WdfTrue = 1, WdfUseDefault = 2 };

enum WDF_IO_QUEUE_DISPATCH_TYPE { WdfIoQueueDispatchParallel = 2, WdfIoQueueDispatchManual = 3 };

enum WDF_POWER_DEVICE_STATE {
    WdfPowerDeviceInvalid = 0,
    WdfPowerDeviceD0,
    WdfPowerDeviceD1,
    WdfPowerDeviceD2,
    WdfPowerDeviceD3,
    WdfPowerDeviceD3Final,
};

// The major function of a request.
enum WDF_REQUEST_TYPE {
    // Only these six request types are declared; values between them, such as 0x01 or 0x05, are
    // not enumerators and can arise only by a cast.
    WdfRequestTypeCreate = 0x00,
    WdfRequestTypeClose = 0x02,
    WdfRequestTypeRead = 0x03,
    WdfRequestTypeWrite = 0x04,
    WdfRequestTypeDeviceControl = 0x0E,
    WdfRequestTypeDeviceControlInternal = 0x0F,
};

// With a single enumerator, this is the only FileObjectClass value available without a cast, and
// it is also the configuration's default.
enum WDF_FILEOBJECT_CLASS { WdfFileObjectWdfCannotUseFsContexts = 2 };

enum POOL_TYPE { NonPagedPool = 0, PagedPool = 1, NonPagedPoolNx = 512 };

// Why EvtIoStop is called.
constexpr std::uint32_t WdfRequestStopActionSuspend = 0x1;
// Stop actions are bit values, so a handler tests them with & rather than ==.
constexpr std::uint32_t WdfRequestStopActionPurge = 0x2;

// Request send options.
constexpr std::uint32_t WDF_REQUEST_SEND_OPTION_SEND_AND_FORGET = 0x8;

// Keyboard class connection (the keyboard filter hooks the class driver's service callback).
constexpr std::uint32_t IOCTL_INTERNAL_KEYBOARD_CONNECT = CTL_CODE(FILE_DEVICE_KEYBOARD, 0x0080, METHOD_NEITHER, FILE_ANY_ACCESS);
constexpr std::uint32_t IOCTL_INTERNAL_KEYBOARD_DISCONNECT = CTL_CODE(FILE_DEVICE_KEYBOARD, 0x0100, METHOD_NEITHER, FILE_ANY_ACCESS);
// These static_asserts pin the values CTL_CODE yields for both codes at compile time, so any
// change to the macro or its arguments fails the build.
static_assert(IOCTL_INTERNAL_KEYBOARD_CONNECT == 0xB0203);
static_assert(IOCTL_INTERNAL_KEYBOARD_DISCONNECT == 0xB0403);

// Callbacks.
using PFN_WDF_DRIVER_DEVICE_ADD = NTSTATUS (*)(WDFDRIVER driver, PWDFDEVICE_INIT deviceInit);
using PFN_WDF_OBJECT_CONTEXT_CLEANUP = void (*)(WDFOBJECT object);
using PFN_WDF_DEVICE_PREPARE_HARDWARE = NTSTATUS (*)(WDFDEVICE device);
using PFN_WDF_DEVICE_RELEASE_HARDWARE = NTSTATUS (*)(WDFDEVICE device);
using PFN_WDF_DEVICE_D0_ENTRY = NTSTATUS (*)(WDFDEVICE device, WDF_POWER_DEVICE_STATE previousState);
using PFN_WDF_DEVICE_D0_EXIT = NTSTATUS (*)(WDFDEVICE device, WDF_POWER_DEVICE_STATE targetState);
using PFN_WDF_DEVICE_QUERY_REMOVE = NTSTATUS (*)(WDFDEVICE device);
using PFN_WDF_FILE_CLOSE = void (*)(WDFFILEOBJECT fileObject);
using PFN_WDF_IO_QUEUE_IO_READ = void (*)(WDFQUEUE queue, WDFREQUEST request, std::size_t length);
using PFN_WDF_IO_QUEUE_IO_WRITE = void (*)(WDFQUEUE queue, WDFREQUEST request, std::size_t length);
using PFN_WDF_IO_QUEUE_IO_DEVICE_CONTROL = void (*)(WDFQUEUE queue, WDFREQUEST request, std::size_t outputBufferLength,
                                                    std::size_t inputBufferLength, std::uint32_t ioControlCode);
using PFN_WDF_IO_QUEUE_IO_INTERNAL_DEVICE_CONTROL = PFN_WDF_IO_QUEUE_IO_DEVICE_CONTROL;
using PFN_WDF_IO_QUEUE_IO_STOP = void (*)(WDFQUEUE queue, WDFREQUEST request, std::uint32_t actionFlags);
using PFN_WDF_TIMER = void (*)(WDFTIMER timer);

struct WDF_REQUEST_COMPLETION_PARAMS {
    WDF_REQUEST_TYPE Type;
    struct {
        NTSTATUS Status;
        std::size_t Information; // bytes transferred
    } IoStatus;
};
using PFN_WDF_REQUEST_COMPLETION_ROUTINE = void (*)(WDFREQUEST request, WDFIOTARGET target,
                                                    const WDF_REQUEST_COMPLETION_PARAMS* params, void* context);

// Configuration structures. Members left out keep the framework's default.
struct WDF_OBJECT_ATTRIBUTES {
    WDFOBJECT ParentObject = nullptr;
    const wdf::ContextTypeInfo* ContextTypeInfo = nullptr;
    PFN_WDF_OBJECT_CONTEXT_CLEANUP EvtCleanupCallback = nullptr;
};

struct WDF_DRIVER_CONFIG {
    PFN_WDF_DRIVER_DEVICE_ADD EvtDriverDeviceAdd = nullptr;
};

struct WDF_PNPPOWER_EVENT_CALLBACKS {
    PFN_WDF_DEVICE_PREPARE_HARDWARE EvtDevicePrepareHardware = nullptr;
    PFN_WDF_DEVICE_RELEASE_HARDWARE EvtDeviceReleaseHardware = nullptr;
    PFN_WDF_DEVICE_D0_ENTRY EvtDeviceD0Entry = nullptr;
    PFN_WDF_DEVICE_D0_EXIT EvtDeviceD0Exit = nullptr;
    PFN_WDF_DEVICE_QUERY_REMOVE EvtDeviceQueryRemove = nullptr;
};

struct WDF_FILEOBJECT_CONFIG {
    PFN_WDF_FILE_CLOSE EvtFileClose = nullptr;
    WDF_TRI_STATE AutoForwardCleanupClose = WdfUseDefault;
    WDF_FILEOBJECT_CLASS FileObjectClass = WdfFileObjectWdfCannotUseFsContexts;
};

// The Evt callbacks receive the queue and request handles but no context pointer, so per-queue
// state must be reached through those handles.
struct WDF_IO_QUEUE_CONFIG {
    bool DefaultQueue = false;
    WDF_IO_QUEUE_DISPATCH_TYPE DispatchType = WdfIoQueueDispatchParallel;
    WDF_TRI_STATE PowerManaged = WdfUseDefault;
    bool AllowZeroLengthRequests = false;
    PFN_WDF_IO_QUEUE_IO_READ EvtIoRead = nullptr;
    PFN_WDF_IO_QUEUE_IO_WRITE EvtIoWrite = nullptr;
    PFN_WDF_IO_QUEUE_IO_DEVICE_CONTROL EvtIoDeviceControl = nullptr;
    PFN_WDF_IO_QUEUE_IO_INTERNAL_DEVICE_CONTROL EvtIoInternalDeviceControl = nullptr;
    PFN_WDF_IO_QUEUE_IO_STOP EvtIoStop = nullptr;
};

struct WDF_TIMER_CONFIG {
    PFN_WDF_TIMER EvtTimerFunc = nullptr;
    std::uint32_t Period = 0; // ms; 0 is a one-shot timer
    bool AutomaticSerialization = true;
    std::uint32_t TolerableDelay = 0; // ms
};

struct WDF_DEVICE_PNP_CAPABILITIES {
    WDF_TRI_STATE Removable = WdfUseDefault;
    WDF_TRI_STATE SurpriseRemovalOK = WdfUseDefault;
    WDF_TRI_STATE NoDisplayInUI = WdfUseDefault;
    std::uint32_t Address = 0xFFFFFFFF;  // left to the system
    std::uint32_t UINumber = 0xFFFFFFFF; // left to the system

    // The defaulted comparison checks all five members, so two capability sets are equal only when
    // every tri-state and both numbers match.
    friend bool operator==(const WDF_DEVICE_PNP_CAPABILITIES&, const WDF_DEVICE_PNP_CAPABILITIES&) = default;
};

struct WDF_DEVICE_STATE {
    WDF_TRI_STATE DontDisplayInUI = WdfUseDefault;

    friend bool operator==(const WDF_DEVICE_STATE&, const WDF_DEVICE_STATE&) = default;
};

// Read, Write and DeviceIoControl are three separate members, not overlapping storage, so setting
// one leaves the others as they were. Read and Write share one unnamed structure type.
struct WDF_REQUEST_PARAMETERS {
    WDF_REQUEST_TYPE Type;
    struct {
        std::size_t Length;
    } Read, Write;
    struct {
        std::size_t OutputBufferLength;
        std::size_t InputBufferLength;
        std::uint32_t IoControlCode;
    } DeviceIoControl;
};

struct WDF_REQUEST_SEND_OPTIONS {
    std::uint32_t Flags = 0;
};

// Device properties.
struct DEVPROPKEY {
    GUID fmtid;
    std::uint32_t pid;

    // A key equals DEVPKEY_Device_InstanceId only when both the GUID and the property id 256
    // match. Because the comparison is constexpr, it also works in constant expressions.
    friend constexpr bool operator==(const DEVPROPKEY&, const DEVPROPKEY&) = default;
};
using DEVPROPTYPE = std::uint32_t;
constexpr DEVPROPTYPE DEVPROP_TYPE_STRING = 0x00000012;

constexpr DEVPROPKEY DEVPKEY_Device_InstanceId = {
    {0x78C34FC8, 0x104A, 0x4ACA, {0x9E, 0xA4, 0x52, 0x4D, 0x52, 0x99, 0x6E, 0x57}}, 256};

struct WDF_DEVICE_PROPERTY_DATA {
    // Holds only the key's address. The key constants here are constexpr objects with static
    // storage, so a pointer to them stays valid.
    const DEVPROPKEY* PropertyKey = nullptr;
    std::uint32_t Lcid = 0;
    std::uint32_t Flags = 0;
};

// Relative due time of a timer in the framework's 100-ns units.
constexpr std::int64_t WDF_REL_TIMEOUT_IN_MS(std::uint64_t ms) { return -static_cast<std::int64_t>(ms * 10000); }
