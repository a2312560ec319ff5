# Built-in deployment settings. They point at the sample back-end; a config file
# or QUENDRA_* environment variables override them at start.
set(QUENDRA_API_BASE_URL "http://127.0.0.1:18180/proxy/card" CACHE STRING "Back-end base URL")
set(QUENDRA_API_TOKEN "sample-api-token" CACHE STRING "Authorization token")
set(QUENDRA_CLIENT_CODE "QUENDRA_DESKTOP" CACHE STRING "Client code")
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

configure_file(${CMAKE_SOURCE_DIR}/cmake/deployment_defaults.h.in
               ${CMAKE_BINARY_DIR}/generated/deployment_defaults.h @ONLY)
