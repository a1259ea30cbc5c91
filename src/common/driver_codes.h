/* Control codes, buffer sizes and the layout of the touch driver's records. Plain C, so the
   stand-in kernel driver of the test bench compiles against the same numbers as the
   programs: this is the one place the layout is written down. Records are little-endian;
   every offset is in bytes from the start of the record. */
#ifndef QM_COMMON_DRIVER_CODES_H
#define QM_COMMON_DRIVER_CODES_H

#define IOCTL_TOUCH_GET_PARAMETERS 0xF2010u
#define IOCTL_TOUCH_GET_RAW_POINT 0xF2030u
#define IOCTL_TOUCH_SET_CALIBRATION_STATE 0xF2040u
#define IOCTL_TOUCH_SET_PORT_CONFIG 0xF2050u
#define IOCTL_TOUCH_SET_TOUCH_MODE 0xF2060u
#define IOCTL_TOUCH_SET_FEEDBACK_SOUND 0xF2070u
#define IOCTL_TOUCH_SET_SENSITIVITY 0xF2080u
#define IOCTL_TOUCH_SET_MOUSE_SPEED 0xF2090u
#define IOCTL_TOUCH_SET_CALIBRATION 0xF20A0u
#define IOCTL_TOUCH_SET_SCREEN_SIZE 0xF20B0u
#define IOCTL_TOUCH_SET_POWER_DOWN 0xF20C0u
#define IOCTL_TOUCH_GET_RB_STATE 0xF3010u
#define IOCTL_TOUCH_SET_RB_STATE 0xF3020u
#define IOCTL_TOUCH_GET_VR_STATE 0xF4010u
#define IOCTL_TOUCH_PLAY_TONE 0xF5010u

#define QM_PARAMETER_BLOCK_SIZE 82
#define QM_RAW_POINT_SIZE 8
#define QM_CALIBRATION_STATE_SIZE 4
#define QM_RB_STATE_SIZE 8
#define QM_VR_STATE_SIZE 8
#define QM_TONE_REQUEST_SIZE 4

/* The parameter block (QM_PARAMETER_BLOCK_SIZE bytes): each field's offset. */
#define QM_BLOCK_BASE_PORT 0          /* u16 */
#define QM_BLOCK_IRQ 2                /* u8 */
#define QM_BLOCK_COM_PORT 3           /* u8; 0 = no controller */
#define QM_BLOCK_PORT_TABLE 4         /* QM_PORT_COUNT entries of QM_PORT_INFO_SIZE */
#define QM_BLOCK_VIRTUAL_BUTTON 40    /* u8 */
#define QM_BLOCK_FEEDBACK_SOUND 41    /* u8 */
#define QM_BLOCK_FEEDBACK_TONE 42     /* i16 */
#define QM_BLOCK_FEEDBACK_DURATION 44 /* i16 */
#define QM_BLOCK_SENSITIVITY 46       /* u8 */
#define QM_BLOCK_MOUSE_BYPASS 47      /* u8 */
#define QM_BLOCK_MOUSE_H_SPEED 48     /* u8 */
#define QM_BLOCK_MOUSE_V_SPEED 49     /* u8 */
#define QM_BLOCK_MOUSE_ACCELERATION 50
#define QM_BLOCK_POWER_DOWN_TIME 51
#define QM_BLOCK_BAUD_RATE_INDEX 52
#define QM_BLOCK_RIGHT_BUTTON_FUNCTION 53
#define QM_BLOCK_RIGHT_BUTTON_AUTO_MODE 54
#define QM_BLOCK_RIGHT_BUTTON_AUTO_S_TIME 55
#define QM_BLOCK_RIGHT_BUTTON_AUTO_E_TIME 56
#define QM_BLOCK_RIGHT_BUTTON_AUTO_BEEP 57
#define QM_BLOCK_CALIBRATION_DATA                                 \
    58 /* QM_CALIBRATION_COUNT i16: X left, centre, right, Y top, \
          centre, bottom */
#define QM_BLOCK_PANEL_DIRECTION 70
#define QM_BLOCK_RESERVED71 71
#define QM_BLOCK_SCREEN_WIDTH 72  /* u16 */
#define QM_BLOCK_SCREEN_HEIGHT 74 /* u16 */
#define QM_BLOCK_MCU_MODE 76
#define QM_BLOCK_MCU_VERSION 77
#define QM_BLOCK_MCU_CODE 78 /* QM_MCU_CODE_SIZE bytes */

#define QM_PORT_COUNT 9 /* COM1..COM9 */
#define QM_PORT_INFO_SIZE 4
#define QM_PORT_INFO_BASE 0 /* u16; 0 = port not usable */
#define QM_PORT_INFO_IRQ 2  /* u8: IRQ, or a status code when the base is 0 */
#define QM_PORT_INFO_RESERVED 3
#define QM_CALIBRATION_COUNT 6
#define QM_MCU_CODE_SIZE 4

/* The raw point (QM_RAW_POINT_SIZE bytes). */
#define QM_RAW_X 0            /* i16 */
#define QM_RAW_Y 2            /* i16 */
#define QM_RAW_STATUS 4       /* u8 */
#define QM_RAW_RESERVED 5     /* u8 */
#define QM_RAW_SAMPLE_COUNT 6 /* i16 */
#define QM_RAW_TOUCHED_BIT 0x08u

/* The right-button and vr state buffers share one shape (QM_RB_STATE_SIZE,
   QM_VR_STATE_SIZE bytes): a window, -1 for none, and a word (the state, the rotation). */
#define QM_STATE_WINDOW 0   /* i32 */
#define QM_STATE_WORD 4     /* i16 */
#define QM_STATE_RESERVED 6 /* u16 */

/* The calibration state (QM_CALIBRATION_STATE_SIZE bytes) is one i32 at 0. The tone
   request (QM_TONE_REQUEST_SIZE bytes): */
#define QM_TONE_TONE 0     /* i16 */
#define QM_TONE_DURATION 2 /* i16 */

/* A byte range of the parameter block. */
typedef struct QmBlockRange {
    unsigned offset;
    unsigned length;
} QmBlockRange;

/* The fields a set request takes, as at most two byte ranges of the block; the driver
   ignores the rest of the caller's block. Returns the number of ranges, 0 for a code that is
   not a set request. */
static inline unsigned QmSetRequestRanges(unsigned long code, QmBlockRange ranges[2]) {
    /* Whole fields: each range starts at a field and ends where a later one begins. */
    typedef struct Row {
        unsigned long code;
        QmBlockRange ranges[2];
    } Row;
    static const Row kRows[] = {
        {IOCTL_TOUCH_SET_PORT_CONFIG,
         {{QM_BLOCK_PORT_TABLE, QM_BLOCK_VIRTUAL_BUTTON - QM_BLOCK_PORT_TABLE}, {0, 0}}},
        {IOCTL_TOUCH_SET_TOUCH_MODE,
         {{QM_BLOCK_VIRTUAL_BUTTON, 1},
          {QM_BLOCK_RIGHT_BUTTON_FUNCTION,
           QM_BLOCK_CALIBRATION_DATA - QM_BLOCK_RIGHT_BUTTON_FUNCTION}}},
        {IOCTL_TOUCH_SET_FEEDBACK_SOUND,
         {{QM_BLOCK_FEEDBACK_SOUND, QM_BLOCK_SENSITIVITY - QM_BLOCK_FEEDBACK_SOUND}, {0, 0}}},
        {IOCTL_TOUCH_SET_SENSITIVITY, {{QM_BLOCK_SENSITIVITY, 1}, {0, 0}}},
        {IOCTL_TOUCH_SET_MOUSE_SPEED,
         {{QM_BLOCK_MOUSE_BYPASS, QM_BLOCK_POWER_DOWN_TIME - QM_BLOCK_MOUSE_BYPASS}, {0, 0}}},
        {IOCTL_TOUCH_SET_CALIBRATION,
         {{QM_BLOCK_CALIBRATION_DATA, QM_BLOCK_RESERVED71 - QM_BLOCK_CALIBRATION_DATA}, {0, 0}}},
        {IOCTL_TOUCH_SET_SCREEN_SIZE,
         {{QM_BLOCK_SCREEN_WIDTH, QM_BLOCK_MCU_MODE - QM_BLOCK_SCREEN_WIDTH}, {0, 0}}},
        {IOCTL_TOUCH_SET_POWER_DOWN, {{QM_BLOCK_POWER_DOWN_TIME, 1}, {0, 0}}},
    };
    unsigned i;
    for (i = 0; i < sizeof(kRows) / sizeof(kRows[0]); ++i) {
        if (kRows[i].code != code) continue;
        ranges[0] = kRows[i].ranges[0];
        ranges[1] = kRows[i].ranges[1];
        return ranges[1].length ? 2u : 1u;
    }
    return 0;
}

/* The buffer size a request takes, the same as input and as output; 0 for a code the driver
   does not know. */
static inline unsigned long QmRequestSize(unsigned long code) {
    switch (code) {
        case IOCTL_TOUCH_GET_PARAMETERS:
        case IOCTL_TOUCH_SET_PORT_CONFIG:
        case IOCTL_TOUCH_SET_TOUCH_MODE:
        case IOCTL_TOUCH_SET_FEEDBACK_SOUND:
        case IOCTL_TOUCH_SET_SENSITIVITY:
        case IOCTL_TOUCH_SET_MOUSE_SPEED:
        case IOCTL_TOUCH_SET_CALIBRATION:
        case IOCTL_TOUCH_SET_SCREEN_SIZE:
        case IOCTL_TOUCH_SET_POWER_DOWN:
            return QM_PARAMETER_BLOCK_SIZE;
        case IOCTL_TOUCH_GET_RAW_POINT:
            return QM_RAW_POINT_SIZE;
        case IOCTL_TOUCH_SET_CALIBRATION_STATE:
            return QM_CALIBRATION_STATE_SIZE;
        case IOCTL_TOUCH_GET_RB_STATE:
        case IOCTL_TOUCH_SET_RB_STATE:
            return QM_RB_STATE_SIZE;
        case IOCTL_TOUCH_GET_VR_STATE:
            return QM_VR_STATE_SIZE;
        case IOCTL_TOUCH_PLAY_TONE:
            return QM_TONE_REQUEST_SIZE;
        default:
            return 0;
    }
}

/* Commands sent as WM_USER (0x0400) with this wParam to the companion windows. */
#define QM_WM_USER 0x0400u
#define RBM_HIDE 0x1000u
#define RBM_SHOW 0x1001u
#define RBM_CLOSE 0x100Eu
#define VRM_CLOSE 0x200Eu

#endif
