# Built-in deployment settings. They point at the sample back-end; a config file
# or QUENDRA_* environment variables override them at start.
set(QUENDRA_API_BASE_URL "http://127.0.0.1:18180/proxy/card" CACHE STRING "Back-end base URL")
# The token is 40 lower-case hexadecimal characters, the client code 7
# characters (digits and one capital letter); the sample back-end refuses others.
set(QUENDRA_API_TOKEN "942c777ce4631ee990fb0720f47142512cc663ed" CACHE STRING
    "Authorization token (40 lower-case hex characters)")
set(QUENDRA_CLIENT_CODE "Q204817" CACHE STRING "Client code (7 characters: digits and one capital letter)")
# Build folders configured with the earlier sample values move to the new ones.
if(QUENDRA_API_TOKEN STREQUAL "sample-api-token")
    set(QUENDRA_API_TOKEN "942c777ce4631ee990fb0720f47142512cc663ed" CACHE STRING
        "Authorization token (40 lower-case hex characters)" FORCE)
endif()
if(QUENDRA_CLIENT_CODE STREQUAL "QUENDRA_DESKTOP")
    set(QUENDRA_CLIENT_CODE "Q204817" CACHE STRING
        "Client code (7 characters: digits and one capital letter)" FORCE)
endif()
set(QUENDRA_KEY_FILLER "0" CACHE STRING "Signing key filler character")
set(QUENDRA_MY_CARD_DATA_URL "http://127.0.0.1:18180/my-cards" CACHE STRING "My-card documents base URL")
set(QUENDRA_WEB_VERSION_URL "https://quendra.example/web" CACHE STRING "Web version address")
set(QUENDRA_PROBE_HOST "example.com" CACHE STRING "Reachability probe host")
set(QUENDRA_ANALYTICS_PROJECT_ID "quendra-sample" CACHE STRING "Analytics project id")
set(QUENDRA_ANALYTICS_SENDER_ID "000000000000" CACHE STRING "Analytics messaging sender id")
set(QUENDRA_ANALYTICS_BUCKET "quendra-sample.appspot.com" CACHE STRING "Analytics storage bucket")
set(QUENDRA_ANALYTICS_ANDROID_API_KEY "sample-android-key" CACHE STRING "")
set(QUENDRA_ANALYTICS_ANDROID_APP_ID "1:000000000000:android:0000000000000000" CACHE STRING "")
set(QUENDRA_ANALYTICS_APPLE_API_KEY "sample-apple-key" CACHE STRING "")
set(QUENDRA_ANALYTICS_APPLE_APP_ID "1:000000000000:ios:0000000000000000" CACHE STRING "")
set(QUENDRA_ANALYTICS_IOS_CLIENT_ID "000000000000-sample.apps.googleusercontent.com" CACHE STRING "")
set(QUENDRA_ANALYTICS_IOS_BUNDLE_ID "kr.quendra.app" CACHE STRING "")
set(QUENDRA_ANALYTICS_ENDPOINT "" CACHE STRING "Analytics collection endpoint (empty: events stay local)")
# A search page is about 100 KB and a my-card document about 130 KB.
set(QUENDRA_MAX_RESPONSE_BYTES "8388608" CACHE STRING
    "Largest answer body read from the back-end or a document address, in bytes")

configure_file(${CMAKE_SOURCE_DIR}/cmake/deployment_defaults.h.in
               ${CMAKE_BINARY_DIR}/generated/deployment_defaults.h @ONLY)
