/* Private requests of the stand-in touch driver, for the end-to-end runner only.

   They share the device type of the programs' requests (FILE_DEVICE_MOUSE, METHOD_BUFFERED,
   no access bits) but use function numbers far above every code the programs send
   (0xF2010..0xF5010), so a program can never hit one by accident. Plain C: the kernel
   driver and the C++ runner include the same numbers and layouts. */
#ifndef QM_WINE_BENCH_REQUESTS_H
#define QM_WINE_BENCH_REQUESTS_H

#include "../../../src/common/driver_codes.h"

/* Input: the 82-byte block; it replaces the driver's block whole. */
#define QM_BENCH_SET_BLOCK 0xF6010u
/* Input: 8 bytes as VrStateBuffer (window i32, rotation i16, 2 reserved). */
#define QM_BENCH_SET_VR_STATE 0xF6020u
/* Input: n records of QM_BENCH_SAMPLE_SIZE bytes, appended to the sample queue. A touched
   sample arriving while the right-button helper is armed completes the arming. */
#define QM_BENCH_INJECT_SAMPLES 0xF6030u
/* Output: QmBenchLogHeader, then as many QmBenchLogEntry records as fit, oldest first. */
#define QM_BENCH_READ_LOG 0xF6040u
/* No buffers: forget every logged request. */
#define QM_BENCH_CLEAR_LOG 0xF6050u
/* No buffers: back to the state at load (default block, no registrations, empty queue and
   log). */
#define QM_BENCH_RESET 0xF6060u
/* Output: the 82-byte block, without logging a request. */
#define QM_BENCH_PEEK_BLOCK 0xF6070u
/* Output: QmBenchState, without logging a request. */
#define QM_BENCH_PEEK_STATE 0xF6080u

/* One injected sample: x i16, y i16, status u8 (QM_RAW_TOUCHED_BIT), 3 reserved. */
#define QM_BENCH_SAMPLE_SIZE 8
#define QM_BENCH_SAMPLE_X 0
#define QM_BENCH_SAMPLE_Y 2
#define QM_BENCH_SAMPLE_STATUS 4
#define QM_BENCH_SAMPLE_QUEUE 256

#define QM_BENCH_LOG_CAPACITY 128
#define QM_BENCH_LOG_DATA 84

/* Layouts are little-endian with natural alignment; every field is at the offset noted. */
typedef struct QmBenchLogHeader {
    unsigned long count;   /* 0: entries that follow in the reply */
    unsigned long total;   /* 4: requests logged since the last clear */
    unsigned long dropped; /* 8: oldest entries overwritten because the ring was full */
} QmBenchLogHeader;

typedef struct QmBenchLogEntry {
    unsigned long code;                    /* 0: request code */
    unsigned long status;                  /* 4: NTSTATUS the driver completed it with */
    unsigned short inputLength;            /* 8: input bytes the caller passed */
    unsigned short outputLength;           /* 10: output bytes the caller passed */
    unsigned char data[QM_BENCH_LOG_DATA]; /* 12: input bytes as received (first 84) */
} QmBenchLogEntry;

typedef struct QmBenchState {
    long rbWindow;               /* 0 */
    short rbState;               /* 4 */
    short rotation;              /* 6 */
    long vrWindow;               /* 8 */
    unsigned long samplesQueued; /* 12 */
    short sampleCount;           /* 16: SampleCount of the sample last returned */
    short lastCalibrationState;  /* 18: -1 until a state code arrives */
    short lastTone;              /* 20 */
    short lastDuration;          /* 22 */
    unsigned long openHandles;   /* 24 */
} QmBenchState;

/* A 16-bit field, little-endian; signed values as their two's-complement pattern. */
static inline void QmBenchPut16(unsigned char* at, unsigned value) {
    at[0] = (unsigned char)(value & 0xFF);
    at[1] = (unsigned char)((value >> 8) & 0xFF);
}

/* The block the driver holds at load: a controller detected on COM1 at 03F8h, IRQ 4, 9600
   baud. The reserved bytes carry marks of their own so a test can tell whether a program
   sent them back as it received them. */
static inline void QmBenchDefaultBlock(unsigned char block[QM_PARAMETER_BLOCK_SIZE]) {
    static const unsigned short kBases[QM_PORT_COUNT] = {0x3F8, 0x2F8, 0x3E8, 0x2E8};
    static const unsigned char kIrqs[QM_PORT_COUNT] = {4, 3, 4, 3, 255, 255, 255, 255, 255};
    static const short kCalibration[QM_CALIBRATION_COUNT] = {60, 512, 964, 60, 512, 964};
    static const unsigned char kMcuCode[QM_MCU_CODE_SIZE] = {0x51, 0x4D, 0x07, 0x30};
    unsigned i;
    for (i = 0; i < QM_PARAMETER_BLOCK_SIZE; ++i) block[i] = 0;
    QmBenchPut16(block + QM_BLOCK_BASE_PORT, 0x3F8);
    block[QM_BLOCK_IRQ] = 4;
    block[QM_BLOCK_COM_PORT] = 1;
    for (i = 0; i < QM_PORT_COUNT; ++i) {
        const unsigned at = QM_BLOCK_PORT_TABLE + QM_PORT_INFO_SIZE * i;
        QmBenchPut16(block + at + QM_PORT_INFO_BASE, kBases[i]);
        block[at + QM_PORT_INFO_IRQ] = kIrqs[i];
        block[at + QM_PORT_INFO_RESERVED] = (unsigned char)(0xC0 + i);
    }
    block[QM_BLOCK_VIRTUAL_BUTTON] = 4; /* Drag Drop */
    block[QM_BLOCK_FEEDBACK_SOUND] = 4; /* both */
    QmBenchPut16(block + QM_BLOCK_FEEDBACK_TONE, 1000);
    QmBenchPut16(block + QM_BLOCK_FEEDBACK_DURATION, 20);
    block[QM_BLOCK_SENSITIVITY] = 127;      /* level 0 */
    block[QM_BLOCK_MOUSE_H_SPEED] = 10;     /* 50 % */
    block[QM_BLOCK_MOUSE_V_SPEED] = 10;     /* 50 % */
    block[QM_BLOCK_MOUSE_ACCELERATION] = 1; /* slow */
    block[QM_BLOCK_BAUD_RATE_INDEX] = 4;    /* 9600 */
    block[QM_BLOCK_RIGHT_BUTTON_FUNCTION] = 1;
    block[QM_BLOCK_RIGHT_BUTTON_AUTO_S_TIME] = 2;
    block[QM_BLOCK_RIGHT_BUTTON_AUTO_E_TIME] = 5;
    block[QM_BLOCK_RIGHT_BUTTON_AUTO_BEEP] = 1;
    for (i = 0; i < QM_CALIBRATION_COUNT; ++i)
        QmBenchPut16(block + QM_BLOCK_CALIBRATION_DATA + 2 * i, (unsigned short)kCalibration[i]);
    block[QM_BLOCK_RESERVED71] = 0xA5;
    QmBenchPut16(block + QM_BLOCK_SCREEN_WIDTH, 1024);
    QmBenchPut16(block + QM_BLOCK_SCREEN_HEIGHT, 768);
    block[QM_BLOCK_MCU_MODE] = 0x12;
    block[QM_BLOCK_MCU_VERSION] = 0x23; /* 2.3 */
    for (i = 0; i < QM_MCU_CODE_SIZE; ++i) block[QM_BLOCK_MCU_CODE + i] = kMcuCode[i];
}

#endif
